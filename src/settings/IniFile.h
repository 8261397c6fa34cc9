#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Settings files are small; anything larger is not one.
constexpr std::uint64_t MaxIniFileSize = std::uint64_t(16) << 20;

// An INI file held in memory with its own layout: writing a key changes that
// one line and keeps every other line, comment and section where it was.
// Section and key names compare without regard to ASCII case. Values are
// taken raw (commas, bars and semicolons are part of the value), with the
// blanks around them trimmed. Lines that fit no form are kept as they stand.
class TIniFile {
public:
    TIniFile() = default;
    // Loads the file at path; a missing or unreadable file gives an empty one.
    explicit TIniFile(std::string path);

    const std::string &FileName() const { return fPath; }
    // False with a message when the file cannot be read or is larger than
    // MaxIniFileSize (the content is then empty).
    bool Load(const std::string &path, std::string &error);
    bool Load(const std::string &path);
    void LoadFromString(std::string_view text);
    std::string ToString() const;
    // Replaces the file it was loaded from atomically, keeping its mode, so a
    // failed write never leaves a half-written settings file behind. A file
    // that exists but could not be loaded is refused: writing would lose it.
    bool UpdateFile(std::string &error) const;
    bool UpdateFile() const;
    bool SaveToFile(const std::string &path, std::string &error) const;
    bool SaveToFile(const std::string &path) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal or hex ("$1F", "0x1F") with an optional sign; defaultValue when
    // the value is missing or not an integer.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::string> ReadSections() const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    static bool ParseInteger(std::string_view text, int &value);
    static bool SameName(std::string_view a, std::string_view b);

private:
    struct Line {
        enum Kind { Other, Section, Value } kind = Other;
        std::string text; // the line as read (Other) or the section/key name
        std::string value;
        std::string raw; // the line as read, written back while unchanged
    };
    // Index of the section header line, or -1; lines before the first header
    // belong to no section and are never found by name.
    long FindSection(std::string_view section) const;
    long SectionEnd(long header) const;
    long FindKey(long header, std::string_view key) const;

    std::string fPath;
    std::vector<Line> fLines;
    std::string fNewline = "\n";
    bool fBom = false;
    bool fUnreadable = false; // the file exists but Load could not read it
};

} // namespace tarvel
