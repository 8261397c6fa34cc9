/*
 * Holds an INI file as a list of lines, each tagged as section header, key=value or other text.
 * Load and LoadFromString split and classify the lines, and ToString joins them back with the
 * newline style and BOM found on reading. Lookups go through FindSection, SectionEnd and FindKey,
 * which return line indexes, where -1 means "not found". Writes edit or insert single lines. A
 * line whose raw text is still set is written back byte for byte, so only changed or new lines
 * take the canonical "key=value" form.
 */
#include "settings/IniFile.h"
#include "base/AsciiText.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/stat.h>

namespace tarvel {

namespace {

// Only spaces and tabs are trimmed; CR and LF never reach here from LoadFromString.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A value or name must stay on its one line, or the file would gain lines
// that were never written as such.
std::string oneLine(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return out;
}

} // namespace

bool TIniFile::SameName(std::string_view a, std::string_view b)
{
    return ascii::SameNoCase(a, b);
}

// The sign comes first, then an optional "$" or "0x" prefix. "0x" alone stays decimal and fails at
// the "x". At most 20 digits are taken, and the value must fit 32 unsigned bits after each digit,
// so the unsigned long long never overflows.
bool TIniFile::ParseInteger(std::string_view text, int &value)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 20)
        return false;
    unsigned long long n = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        n = n * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (n > 0xFFFFFFFFull)
            return false;
    }
    long long v;
    if (base == 16) {
        // Hex spells the 32 bits, so $FF000005 is a system colour.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        if (negative)
            v = -v;
    } else {
        // Decimal must fit int itself: "-2147483648" passes, while "4294967295" is rejected below.
        v = negative ? -static_cast<long long>(n) : static_cast<long long>(n);
    }
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

TIniFile::TIniFile(std::string path)
{
    Load(path);
}

// Every field is reset before reading, so a failed load leaves an empty file that still remembers
// its path.
bool TIniFile::Load(const std::string &path, std::string &error)
{
    fPath = path;
    fLines.clear();
    fBom = false;
    fNewline = "\n";
    fUnreadable = false;
    std::string bytes;
    TReadOptions options;
    options.MaxSize = MaxIniFileSize;
    options.RegularOnly = true;
    if (!ReadFileBytes(path, bytes, error, options)) {
        struct stat st {};
        // A missing file (ENOENT) stays writable. One that exists but failed to load, for example
        // one too large or not regular, sets fUnreadable so that UpdateFile refuses it.
        fUnreadable = ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
        return false;
    }
    LoadFromString(bytes);
    return true;
}

bool TIniFile::Load(const std::string &path)
{
    std::string error;
    return Load(path, error);
}

void TIniFile::LoadFromString(std::string_view text)
{
    fLines.clear();
    fBom = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (fBom)
        text.remove_prefix(3);
    const std::size_t firstLf = text.find('\n');
    // The first LF decides the newline for the whole output: CRLF if a CR stands before it, else
    // LF. A file with no LF writes LF.
    fNewline = firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r' ? "\r\n" : "\n";

    std::size_t pos = 0;
    while (pos < text.size()) {
        // A lone CR, a lone LF or a CR LF pair each ends one line.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;

        Line line;
        const std::string_view t = trim(raw);
        // A header needs "[" first and some "]". The name is the trimmed text up to the first "]".
        // A "[" with no "]" falls through to Other, because the next branch excludes "[".
        if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string_view::npos) {
            line.kind = Line::Section;
            line.text = std::string(trim(t.substr(1, t.find(']') - 1)));
            line.raw = std::string(raw); // a comment after the bracket stays
        } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.front() != '['
                   && t.find('=') != std::string_view::npos && t.find('=') > 0) {
            // The key is split at the first "=", so "a=b=c" gives key "a" and value "b=c".
            const std::size_t eq = t.find('=');
            line.kind = Line::Value;
            line.text = std::string(trim(t.substr(0, eq)));
            line.value = std::string(trim(t.substr(eq + 1)));
            line.raw = std::string(raw);
            if (line.text.empty()) {
                line.kind = Line::Other;
                line.text = std::string(raw);
                line.value.clear();
            }
        } else {
            line.text = std::string(raw);
        }
        fLines.push_back(std::move(line));
    }
}

std::string TIniFile::ToString() const
{
    std::string out;
    if (fBom)
        out += "\xEF\xBB\xBF";
    // Every line, the last included, is followed by fNewline, so a file that ended without a
    // newline gains one.
    for (const Line &l : fLines) {
        switch (l.kind) {
        case Line::Section:
            if (!l.raw.empty()) {
                out += l.raw;
                break;
            }
            out += '[';
            out += l.text;
            out += ']';
            break;
        case Line::Value:
            if (!l.raw.empty()) {
                out += l.raw;
                break;
            }
            out += l.text;
            out += '=';
            out += l.value;
            break;
        case Line::Other:
            out += l.text;
            break;
        }
        out += fNewline;
    }
    return out;
}

bool TIniFile::SaveToFile(const std::string &path, std::string &error) const
{
    if (path.empty()) {
        error = "The settings have no file name.";
        return false;
    }
    return WriteFileBytes(path, ToString(), error);
}

bool TIniFile::SaveToFile(const std::string &path) const
{
    std::string error;
    return SaveToFile(path, error);
}

bool TIniFile::UpdateFile(std::string &error) const
{
    if (fUnreadable) {
        error = "Cannot write file \"" + fPath + "\". It could not be read, and writing would lose what it holds.";
        return false;
    }
    return SaveToFile(fPath, error);
}

bool TIniFile::UpdateFile() const
{
    std::string error;
    return UpdateFile(error);
}

// Only the first header of a duplicated section is found, so keys under a later duplicate are
// never read or written by name.
long TIniFile::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].kind == Line::Section && SameName(fLines[i].text, section))
            return static_cast<long>(i);
    return -1;
}

// The result is the index of the next header, or the line count when the section runs to the end
// of the file.
long TIniFile::SectionEnd(long header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < fLines.size() && fLines[i].kind != Line::Section)
        ++i;
    return static_cast<long>(i);
}

long TIniFile::FindKey(long header, std::string_view key) const
{
    if (header < 0)
        return -1;
    const long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i)
        if (fLines[static_cast<std::size_t>(i)].kind == Line::Value
            && SameName(fLines[static_cast<std::size_t>(i)].text, key))
            return i;
    return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const long i = FindKey(FindSection(section), key);
    return i < 0 ? std::string(defaultValue) : fLines[static_cast<std::size_t>(i)].value;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const long i = FindKey(FindSection(section), key);
    int v = defaultValue;
    // A value that is not an integer gives defaultValue, even though v may not be touched.
    if (i < 0 || !ParseInteger(fLines[static_cast<std::size_t>(i)].value, v))
        return defaultValue;
    return v;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any integer other than zero is true. Text such as "true" does not parse and so gives the
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    long header = FindSection(section);
    if (header < 0) {
        // Keep a blank line between sections when the file ends with content.
        if (!fLines.empty() && !(fLines.back().kind == Line::Other && trim(fLines.back().text).empty()))
            fLines.push_back(Line{});
        Line h;
        h.kind = Line::Section;
        h.text = oneLine(section);
        fLines.push_back(std::move(h));
        header = static_cast<long>(fLines.size()) - 1;
    }
    const long i = FindKey(header, key);
    if (i >= 0) {
        Line &line = fLines[static_cast<std::size_t>(i)];
        const std::string v = oneLine(value);
        // Raw is cleared only when the value really changes, so writing an equal value keeps the
        // original spacing and comments on that line.
        if (line.value != v) {
            line.value = v;
            line.raw.clear();
        }
        return;
    }
    // New keys go after the section's last value, before trailing blank lines.
    long at = SectionEnd(header);
    // The scan never steps back past the header, so an empty section gets its first key right
    // after it.
    while (at - 1 > header && fLines[static_cast<std::size_t>(at - 1)].kind == Line::Other
           && trim(fLines[static_cast<std::size_t>(at - 1)].text).empty())
        --at;
    Line v;
    v.kind = Line::Value;
    v.text = oneLine(key);
    v.value = oneLine(value);
    fLines.insert(fLines.begin() + at, std::move(v));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(FindSection(section), key) >= 0;
}

// Duplicate keys are listed as often as they appear, and only the first duplicated section is
// read.
std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const long header = FindSection(section);
    if (header < 0)
        return keys;
    const long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i)
        if (fLines[static_cast<std::size_t>(i)].kind == Line::Value)
            keys.push_back(fLines[static_cast<std::size_t>(i)].text);
    return keys;
}

// Names are listed once, case-insensitively, in the spelling of their first appearance.
std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const Line &l : fLines)
        if (l.kind == Line::Section) {
            bool seen = false;
            for (const std::string &n : names)
                seen = seen || SameName(n, l.text);
            if (!seen)
                names.push_back(l.text);
        }
    return names;
}

void TIniFile::EraseSection(std::string_view section)
{
    // The search runs again after each removal so that every duplicate goes. Each removal takes
    // the header with all lines up to the next header, comments and blank lines included.
    for (long header = FindSection(section); header >= 0; header = FindSection(section)) {
        const long end = SectionEnd(header);
        fLines.erase(fLines.begin() + header, fLines.begin() + end);
    }
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    // Only the first matching key of the first matching section is removed.
    const long i = FindKey(FindSection(section), key);
    if (i >= 0)
        fLines.erase(fLines.begin() + i);
}

} // namespace tarvel
