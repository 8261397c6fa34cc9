// The INI reader, and a highlighter reading its settings from what it read.
#include "FuzzCheck.h"

#include "highlight/HighlighterBase.h"
#include "settings/IniFile.h"
#include "highlighters/HighlighterCatalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The catalogue is built once and kept for every later input.
    static THighlighterCatalogue catalogue;
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    TIniFile ini;
    // Any byte string is loaded; the checks below ask nothing of how it was split into sections
    // and keys.
    ini.LoadFromString(text);
    // Layout is kept: what was read is written back unchanged.
    const std::string written = ini.ToString();
    // The second load is compared with the first written text, not with the raw input, so writing
    // what was read must be a fixed point.
    TIniFile again;
    again.LoadFromString(written);
    FUZZ_CHECK(again.ToString() == written);

    const std::vector<std::string> sections = ini.ReadSections();
    for (const std::string &section : sections) {
        FUZZ_CHECK(ini.SectionExists(section));
        // Each listed section and key must be found again by the lookups. The typed readers only
        // have to return; their results are not checked.
        for (const std::string &key : ini.ReadSection(section)) {
            FUZZ_CHECK(ini.ValueExists(section, key));
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
        }
    }
    // ParseInteger gets at most the first 64 bytes of the raw input, and only its return is
    // required.
    int value = 0;
    (void)TIniFile::ParseInteger(text.substr(0, 64), value);

    // Writing one key and reading it back.
    const std::string section = sections.empty() ? std::string("General") : sections.front();
    // The key goes into the first section read, or into General on empty input. It must read back
    // as written even where the input already held a Key there.
    ini.WriteString(section, "Key", "value");
    FUZZ_CHECK(ini.ReadString(section, "Key", "") == "value");
    // A section name holding a space and a negative number go through the integer writer and
    // reader.
    ini.WriteInteger("New Section", "Number", -17);
    FUZZ_CHECK(ini.ReadInteger("New Section", "Number", 0) == -17);
    (void)ini.ToString();

    const auto &instances = catalogue.Instances();
    if (!instances.empty()) {
        // The highlighter is picked by the input length. It reads its settings from the reloaded
        // copy, which does not have the two writes above.
        TCustomHighlighter &hl = *instances[size % instances.size()].Highlighter;
        hl.ReadSettings(again);
    }
    return 0;
}
