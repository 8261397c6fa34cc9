#pragma once
#include <array>
#include <cstdint>

namespace tarvel {

using TTranslationTable = std::array<std::uint8_t, 256>;

// The classic translation of ISO 8859-5 (28595), KOI8-R (20866), KOI8-U
// (21866) and Mac Cyrillic (10007) into Windows-1251 bytes: entry b is the
// Windows-1251 byte shown for byte b. Letters are exact; box drawing and
// rarer signs become look-alikes, so these tables are a reference for the
// Russian alphabet only, not a conversion. nullptr for other code pages.
const TTranslationTable *CyrillicTable(int codePage);

// The opposite direction: the first source byte of 32 or above that shows as
// a Windows byte wins; entries 0-127 are their own index, unmatched ones 0.
TTranslationTable InvertTable(const TTranslationTable &table);

} // namespace tarvel
