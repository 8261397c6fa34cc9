/*
 * Holds the single search state, built on first use, and turns history strings into entry lists
 * and back.
 */
#include "search/SearchState.h"

namespace tarvel {

TSearchState &SearchState()
{
    static TSearchState state;
    return state;
}

std::vector<std::string> HistoryEntries(std::string_view history)
{
    std::vector<std::string> entries;
    std::size_t pos = 0;
    while (pos < history.size()) {
        std::size_t end = history.find(HistorySeparator, pos);
        if (end == std::string_view::npos)
            end = history.size();
        entries.emplace_back(history.substr(pos, end - pos));
        // A trailing separator leaves pos at the end, so there is no empty last entry; an empty
        // entry between two separators is kept.
        pos = end + HistorySeparator.size();
    }
    return entries;
}

std::string JoinHistory(const std::vector<std::string> &entries)
{
    std::string joined;
    for (std::size_t i = 0; i < entries.size() && i < SearchHistoryMax; ++i) {
        if (i)
            joined += HistorySeparator;
        joined += entries[i];
    }
    return joined;
}

} // namespace tarvel
