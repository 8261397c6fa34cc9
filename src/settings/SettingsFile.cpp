/*
 * Holds one settings file as an INI object in memory and decides when it must be written back.
 * Load resets every member and sets the state. The typed Read and Write methods add the store's
 * encodings on top of the INI object. fSaved holds the text last read or written, and Changed
 * compares the current text against it, leaving out any section MarkUnchanged named. Save writes
 * only when Changed reports a difference or the file is Missing.
 */
#include "settings/SettingsFile.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "settings/SettingsPaths.h"

#include <cerrno>
#include <sys/stat.h>

namespace tarvel {

namespace {

constexpr char HistoryFileSeparator = '\t';
// ReadHistory and WriteHistory swap this pair for one TAB, so a whole list of lines fits in a
// single INI value.
constexpr std::string_view HistoryMemorySeparator = "\r\n";

bool blankAtEnds(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

bool quoted(std::string_view s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

} // namespace

TSettingsFileState TSettingsFile::Load(const std::string &path, std::string &error)
{
    fPath = path;
    fIni = TIniFile();
    fSaved.clear();
    fIgnoredSection.clear();
    struct stat st {};
    // Only a missing file counts as Missing; any other stat failure goes on to the read, which
    // reports it.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        fState = TSettingsFileState::Missing;
        return fState;
    }
    std::string bytes;
    TReadOptions options;
    options.MaxSize = MaxSettingsFileSize;
    options.RegularOnly = true;
    // Set before reading, so every early return below leaves an empty store, the Damaged state and
    // a filled error.
    fState = TSettingsFileState::Damaged;
    if (!ReadFileBytes(path, bytes, error, options))
        return fState;
    // A NUL byte never occurs in a text we wrote.
    if (bytes.find('\0') != std::string::npos) {
        error = "Cannot read file \"" + path + "\". It is not a text file.";
        return fState;
    }
    fIni.LoadFromString(bytes);
    fState = TSettingsFileState::Loaded;
    // The baseline is the INI object's own text, not the bytes read, so a file that differs only
    // in layout does not count as changed.
    fSaved = fIni.ToString();
    return fState;
}

std::string TSettingsFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const
{
    if (!fIni.ValueExists(section, key))
        return std::string(defaultValue);
    std::string value = fIni.ReadString(section, key, defaultValue);
    // A stored "x" reads as x, and the stored ""x"", which WriteString makes for the value "x",
    // reads back as "x".
    if (quoted(value))
        return value.substr(1, value.size() - 2);
    return value;
}

void TSettingsFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // Quotes keep the blanks that reading trims, and a value that is itself
    // in quotes keeps them.
    if (blankAtEnds(value) || quoted(value))
        fIni.WriteString(section, key, "\"" + std::string(value) + "\"");
    else
        fIni.WriteString(section, key, value);
}

int TSettingsFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    return fIni.ReadInteger(section, key, defaultValue);
}

void TSettingsFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    fIni.WriteInteger(section, key, value);
}

bool TSettingsFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return fIni.ReadBool(section, key, defaultValue);
}

void TSettingsFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    fIni.WriteBool(section, key, value);
}

std::string TSettingsFile::ReadHistory(std::string_view section, std::string_view key) const
{
    const std::string stored = ReadString(section, key, {});
    std::string history;
    // Each TAB becomes CR LF: a TAB b reads as a, CR LF, b.
    for (char c : stored) {
        if (c == HistoryFileSeparator)
            history += HistoryMemorySeparator;
        else
            history += c;
    }
    return history;
}

void TSettingsFile::WriteHistory(std::string_view section, std::string_view key, std::string_view history)
{
    std::string stored;
    for (std::size_t i = 0; i < history.size(); ++i) {
        // Only the full CR LF pair becomes a TAB; a lone CR or LF is copied unchanged.
        if (history.substr(i, HistoryMemorySeparator.size()) == HistoryMemorySeparator) {
            stored += HistoryFileSeparator;
            // Together with the loop's ++i, this moves past both characters of the pair.
            i += HistoryMemorySeparator.size() - 1;
        } else {
            stored += history[i];
        }
    }
    WriteString(section, key, stored);
}

std::string TSettingsFile::TextForComparison() const
{
    if (fIgnoredSection.empty())
        return fIni.ToString();
    // Works on a copy, so the ignored section stays in the store and is still written by Save.
    TIniFile copy = fIni;
    copy.EraseSection(fIgnoredSection);
    return copy.ToString();
}

void TSettingsFile::MarkUnchanged(std::string_view ignoredSection)
{
    fIgnoredSection = std::string(ignoredSection);
    // The baseline also leaves out the ignored section, matching what TextForComparison returns
    // from now on.
    fSaved = TextForComparison();
}

bool TSettingsFile::Changed() const
{
    // A Missing file always counts as changed, so the first Save creates it even when it holds
    // nothing but defaults.
    return fState == TSettingsFileState::Missing || TextForComparison() != fSaved;
}

bool TSettingsFile::Save(std::string &error, mode_t newFileMode, bool privateFolder)
{
    if (!Changed())
        return true;
    if (fPath.empty()) {
        error = "The settings have no file name.";
        return false;
    }
    if (privateFolder && !MakePrivateFolder(FolderOf(fPath), error))
        return false;
    const std::string text = fIni.ToString();
    if (!WriteFileBytes(fPath, text, error, newFileMode))
        return false;
    // The full text becomes the baseline, so the ignored section is cleared with it and counts
    // again in later comparisons.
    fSaved = text;
    fIgnoredSection.clear();
    fState = TSettingsFileState::Loaded;
    return true;
}

} // namespace tarvel
