/*
 * Keeps one caret position per file as numbered entries in a single INI section. Each entry is
 * text built by FormatLastPosition and parsed back by LastPositionFileName and
 * LastPositionLineColumn. StoreLastPosition and FindLastPosition both start from readEntries, so a
 * gap in the numbering hides every later entry from both.
 */
#include "settings/LastPositions.h"
#include "settings/IniFile.h"

#include <vector>

namespace tarvel {

namespace {

std::string itemKey(std::size_t index)
{
    return "Item" + std::to_string(index);
}

// Entries in order, up to the first missing number.
std::vector<std::string> readEntries(const TIniFile &ini)
{
    std::vector<std::string> entries;
    // A gap ends the list: with Item0, Item1 and Item3 present, only two entries are read and
    // Item3 is never seen.
    for (std::size_t i = 0; ini.ValueExists(LastPositionsSection, itemKey(i)); ++i)
        entries.push_back(ini.ReadString(LastPositionsSection, itemKey(i), {}));
    return entries;
}

bool namesFile(std::string_view entry, std::string_view fileName)
{
    std::string name;
    return LastPositionFileName(entry, name) && name == fileName;
}

} // namespace

std::string FormatLastPosition(int line, int column, std::string_view fileName)
{
    return std::to_string(line) + "," + std::to_string(column) + ",\"$" + std::string(fileName) + "\"";
}

bool LastPositionFileName(std::string_view entry, std::string &fileName)
{
    const std::size_t dollar = entry.find('$');
    if (dollar == std::string_view::npos || dollar + 1 >= entry.size())
        return false;
    // Drops the closing quote: in 12,5,"$/a/b" the text after $ is /a/b" and one character less
    // leaves /a/b.
    fileName = std::string(entry.substr(dollar + 1, entry.size() - dollar - 2));
    return true;
}

bool LastPositionLineColumn(std::string_view entry, int &line, int &column)
{
    const std::size_t first = entry.find(',');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = entry.find(',', first + 1);
    if (second == std::string_view::npos)
        return false;
    // For 12,5,"$/a/b" the two texts are 12 and 5; whatever follows the second comma is not looked
    // at.
    return TIniFile::ParseInteger(entry.substr(0, first), line)
           && TIniFile::ParseInteger(entry.substr(first + 1, second - first - 1), column);
}

bool StoreLastPosition(TIniFile &ini, std::string_view fileName, int line, int column)
{
    std::vector<std::string> entries = readEntries(ini);
    const std::string entry = FormatLastPosition(line, column, fileName);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (namesFile(entries[i], fileName)) {
            // An unchanged position writes nothing and reports no change.
            if (entries[i] == entry)
                return false;
            ini.WriteString(LastPositionsSection, itemKey(i), entry);
            return true;
        }
    }
    // Tested only after the search, so a known file can still move back to 1,1.
    if (line == 1 && column == 1)
        return false;
    if (entries.size() >= std::size_t(MaxLastPositions)) {
        // With 64 entries, Item0 goes, the other 63 are rewritten as Item0 to Item62, and the new
        // entry lands at Item63.
        entries.erase(entries.begin(), entries.end() - (MaxLastPositions - 1));
        ini.EraseSection(LastPositionsSection);
        for (std::size_t i = 0; i < entries.size(); ++i)
            ini.WriteString(LastPositionsSection, itemKey(i), entries[i]);
    }
    ini.WriteString(LastPositionsSection, itemKey(entries.size()), entry);
    return true;
}

bool FindLastPosition(const TIniFile &ini, std::string_view fileName, int &line, int &column)
{
    for (const std::string &entry : readEntries(ini)) {
        // Only the first matching entry counts; a later one for the same name is never read.
        if (namesFile(entry, fileName))
            return LastPositionLineColumn(entry, line, column);
    }
    return false;
}

} // namespace tarvel
