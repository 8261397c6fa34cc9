#pragma once
// The last caret position of each file, kept in the settings store: at most
// MaxLastPositions entries "Item0", "Item1", ... in the order the files were
// first recorded, each stored as  line,column,"$full name".

#include <string>
#include <string_view>

namespace tarvel {

class TIniFile;

constexpr int MaxLastPositions = 64;
constexpr std::string_view LastPositionsSection = "LastPositions";

std::string FormatLastPosition(int line, int column, std::string_view fileName);
// The file name of a stored entry: the text after the first "$" without the
// last character; false when there is no "$".
bool LastPositionFileName(std::string_view entry, std::string &fileName);
// Line and column: the texts before the first comma and between the first
// and the second; false when either is not an integer.
bool LastPositionLineColumn(std::string_view entry, int &line, int &column);

// Records the position of fileName (compared exactly: Linux names differ by
// case). A known file keeps its slot; a new one at line 1, column 1 is not
// recorded; the oldest entry makes room for the 65th. True when the section
// changed.
bool StoreLastPosition(TIniFile &ini, std::string_view fileName, int line, int column);
// The position of the first entry for fileName; false when there is none or
// its numbers are not integers.
bool FindLastPosition(const TIniFile &ini, std::string_view fileName, int &line, int &column);

} // namespace tarvel
