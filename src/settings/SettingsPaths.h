#pragma once
// Where the settings live: a file beside the program (the portable store)
// or one file in the user's configuration folder.

#include <string>

namespace tarvel {

// The program's file name with its extension replaced by ".ini".
std::string PortableSettingsPath(const std::string &programPath);
// The per-user folder: $TARVEL_SETTINGS_DIR when set (tests keep their own),
// else $XDG_CONFIG_HOME/tarvel when that is absolute, else ~/.config/tarvel.
std::string UserSettingsFolder();
// UserSettingsFolder() + "/tarvel.ini".
std::string UserSettingsPath();
// The folder of a file name, without the last slash; empty without one.
std::string FolderOf(const std::string &path);
// Creates the folder and any missing parent, each readable by its owner only.
// An existing folder is left as it is.
bool MakePrivateFolder(const std::string &folder, std::string &error);

} // namespace tarvel
