/*
 * Maps the search state and the recent-files list to fixed keys of the settings store. Strings go
 * through the store's quoting and histories through its TAB encoding, so each key's load and save
 * must use the matching Read and Write pair.
 */
#include "settings/SettingsSections.h"
#include "search/SearchState.h"
#include "settings/SettingsFile.h"

namespace tarvel {

namespace {

std::string recentKey(int number)
{
    // Numbered from 1: the first name is MRUFile1.
    return "MRUFile" + std::to_string(number);
}

} // namespace

void LoadSearchState(const TSettingsFile &store, TSearchState &state)
{
    state.SearchText = store.ReadString(SearchReplaceSection, "SearchText", {});
    state.ReplaceText = store.ReadString(SearchReplaceSection, "ReplaceText", {});
    state.SearchHistory = store.ReadHistory(SearchReplaceSection, "SearchTextHistory");
    state.ReplaceHistory = store.ReadHistory(SearchReplaceSection, "ReplaceTextHistory");
    // A missing key gives false, so a new store starts with each search option off.
    state.CaseSensitive = store.ReadBool(SearchReplaceSection, "CaseSensitive", false);
    state.WholeWords = store.ReadBool(SearchReplaceSection, "WholeWords", false);
    state.RegularExpression = store.ReadBool(SearchReplaceSection, "RegExp", false);
}

void SaveSearchState(TSettingsFile &store, const TSearchState &state)
{
    store.WriteString(SearchReplaceSection, "SearchText", state.SearchText);
    store.WriteString(SearchReplaceSection, "ReplaceText", state.ReplaceText);
    store.WriteHistory(SearchReplaceSection, "SearchTextHistory", state.SearchHistory);
    store.WriteHistory(SearchReplaceSection, "ReplaceTextHistory", state.ReplaceHistory);
    store.WriteBool(SearchReplaceSection, "CaseSensitive", state.CaseSensitive);
    store.WriteBool(SearchReplaceSection, "WholeWords", state.WholeWords);
    store.WriteBool(SearchReplaceSection, "RegExp", state.RegularExpression);
}

std::vector<std::string> ReadRecentFiles(const TSettingsFile &store)
{
    std::vector<std::string> names;
    // Reads all ten keys and skips empty ones, so gaps close up: MRUFile1 and MRUFile3 alone give
    // two names.
    for (int n = 1; n <= MaxStoredRecentFiles; ++n) {
        std::string name = store.ReadString(RecentFilesSection, recentKey(n), {});
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

void WriteRecentFiles(TSettingsFile &store, const std::vector<std::string> &names)
{
    // Emptied rather than erased, so the section keeps its place in the file.
    for (const std::string &key : store.Ini().ReadSection(RecentFilesSection))
        store.Ini().DeleteKey(RecentFilesSection, key);
    for (std::size_t i = 0; i < names.size() && i < std::size_t(MaxStoredRecentFiles); ++i) {
        // An empty name leaves its number unused: a, empty, b writes MRUFile1 and MRUFile3, which
        // read back as a, b.
        if (!names[i].empty())
            store.WriteString(RecentFilesSection, recentKey(int(i) + 1), names[i]);
    }
}

} // namespace tarvel
