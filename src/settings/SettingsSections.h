#pragma once
// The parts of the settings store the core owns: the search state and the
// recent-files list, under their sections and keys.

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class TSettingsFile;
struct TSearchState;

constexpr std::string_view SearchReplaceSection = "SearchReplace";
constexpr std::string_view RecentFilesSection = "MRUFiles";
constexpr int MaxStoredRecentFiles = 10;

void LoadSearchState(const TSettingsFile &store, TSearchState &state);
void SaveSearchState(TSettingsFile &store, const TSearchState &state);

// "MRUFile1" to "MRUFile10", most recent first; empty values are skipped.
std::vector<std::string> ReadRecentFiles(const TSettingsFile &store);
// Replaces the whole section with the first ten names.
void WriteRecentFiles(TSettingsFile &store, const std::vector<std::string> &names);

} // namespace tarvel
