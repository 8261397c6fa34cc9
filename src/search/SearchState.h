#pragma once
// The one search state the whole program shares: the last texts, their
// histories and the options of the search and replace dialogs. The settings
// store reads and writes the persistent fields (marked below) directly.

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// A history carries at most this many entries.
constexpr std::size_t SearchHistoryMax = 10;
// Entries of a history string are separated by CR LF.
constexpr std::string_view HistorySeparator = "\r\n";

struct TSearchState {
    bool Backwards = false;
    bool CaseSensitive = false;     // persistent
    bool FromCaret = false;
    bool SelectedOnly = false;
    bool WholeWords = false;        // persistent
    bool RegularExpression = false; // persistent
    std::string SearchText;         // persistent
    std::string SearchHistory;      // persistent, entries joined by CR LF, newest first
    std::string ReplaceText;        // persistent
    std::string ReplaceHistory;     // persistent

    // Empties every text and clears every flag, as at program start.
    void Clear() { *this = TSearchState(); }
};

TSearchState &SearchState();

// The entries of a history string, in order; no empty trailing entry.
std::vector<std::string> HistoryEntries(std::string_view history);
// The first SearchHistoryMax entries joined by CR LF.
std::string JoinHistory(const std::vector<std::string> &entries);

} // namespace tarvel
