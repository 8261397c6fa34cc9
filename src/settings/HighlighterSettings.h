#pragma once
// The ".hgl" settings file of every highlighter instance, in the folder
// "Highlighters" beside the settings store in use.

#include <string>
#include <vector>

namespace tarvel {

class THighlighterCatalogue;
struct THighlighterInstance;

constexpr const char *HighlighterSettingsFolderName = "Highlighters";
constexpr const char *HighlighterSettingsExtension = ".hgl";

// Beside the program for the portable store, else in the per-user folder.
std::string HighlighterSettingsFolder(bool portable, const std::string &programFolder);
std::string HighlighterSettingsPath(const std::string &folder, const std::string &instanceName);

// Loads every instance whose file exists; answers how many were loaded.
int LoadHighlighterSettings(const THighlighterCatalogue &catalogue, const std::string &folder);
// Writes every instance's file, creating the folder first (for the owner
// only when privateFolder). Stops at the first file that cannot be written,
// with "Unable to write to <path>" in error.
bool WriteHighlighterSettings(const THighlighterCatalogue &catalogue, const std::string &folder,
                              bool privateFolder, std::string &error);
// The same for the given instances only.
bool WriteHighlighterSettings(const std::vector<THighlighterInstance> &instances, const std::string &folder,
                              bool privateFolder, std::string &error);

} // namespace tarvel
