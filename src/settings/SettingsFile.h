#pragma once
// One settings store file: the INI text in memory, the store's value
// encodings, and a write that happens only when something changed.

#include "settings/IniFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarvel {

// No settings file of ours comes near this; a larger one is not ours.
constexpr std::uint64_t MaxSettingsFileSize = std::uint64_t(4) << 20;

enum class TSettingsFileState {
    Missing, // no file yet: defaults, and the first save creates it
    Loaded,
    Damaged  // unreadable, too large or not text: defaults, kept until a change
};

class TSettingsFile {
public:
    // Reads the file; a damaged one leaves the store empty and says why.
    TSettingsFileState Load(const std::string &path, std::string &error);
    TSettingsFileState State() const { return fState; }
    const std::string &Path() const { return fPath; }

    // Values as the store encodes them. A string with blanks at either end
    // is written in double quotes, which reading takes off again.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Decimal, or hexadecimal after "0x"; unparsable text gives the default.
    // Colours are integers too, written as signed decimals.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    void WriteInteger(std::string_view section, std::string_view key, int value);
    // "0" or "1"; any other integer reads as true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // History lines: CR LF in memory, one TAB between them in the file.
    std::string ReadHistory(std::string_view section, std::string_view key) const;
    void WriteHistory(std::string_view section, std::string_view key, std::string_view history);

    TIniFile &Ini() { return fIni; }
    const TIniFile &Ini() const { return fIni; }

    // What the store holds now counts as what the file holds: Save writes
    // only what differs from it. Used after a damaged file was replaced by
    // the defaults in memory, so that it is not overwritten for nothing;
    // changes to ignoredSection alone (such as where the window manager put
    // the window) do not count then.
    void MarkUnchanged(std::string_view ignoredSection = {});
    bool Changed() const;
    // Writes the file through the atomic writer when it changed or does not
    // exist yet. A new file gets newFileMode; with privateFolder a missing
    // folder is created for its owner only.
    bool Save(std::string &error, mode_t newFileMode, bool privateFolder);

private:
    std::string fPath;
    TIniFile fIni;
    TSettingsFileState fState = TSettingsFileState::Missing;
    std::string TextForComparison() const;

    std::string fSaved; // the text the file holds as far as we know
    std::string fIgnoredSection;
};

} // namespace tarvel
