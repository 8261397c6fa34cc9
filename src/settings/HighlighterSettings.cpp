/*
 * Maps each highlighter instance to a file in a folder, named after the instance with the settings
 * extension. It loads the files that exist and writes every file through TIniFile, so other keys
 * in each file survive a save. HighlighterSettingsFolder and HighlighterSettingsPath build the
 * paths. Writing first makes sure the folder exists, then writes the files one by one and stops at
 * the first failure.
 */
#include "settings/HighlighterSettings.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/IniFile.h"
#include "settings/SettingsPaths.h"

#include <cerrno>
#include <sys/stat.h>

namespace tarvel {

namespace {

// The portable folder is shared like the program beside it.
constexpr mode_t SharedFolderMode = 0777;

// When privateFolder is set, the work goes to MakePrivateFolder. Otherwise an existing directory
// is accepted as is, and a new one is made with SharedFolderMode, which the process umask narrows.
// An EEXIST from mkdir also counts as success.
bool makeFolder(const std::string &folder, bool privateFolder, std::string &error)
{
    if (privateFolder)
        return MakePrivateFolder(folder, error);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    if (::mkdir(folder.c_str(), SharedFolderMode) != 0 && errno != EEXIST)
        return false;
    return true;
}

} // namespace

std::string HighlighterSettingsFolder(bool portable, const std::string &programFolder)
{
    return (portable ? programFolder : UserSettingsFolder()) + "/" + HighlighterSettingsFolderName;
}

std::string HighlighterSettingsPath(const std::string &folder, const std::string &instanceName)
{
    return folder + "/" + instanceName + HighlighterSettingsExtension;
}

// A missing file is skipped without a call, so that highlighter keeps whatever settings it already
// holds. Only instances whose path stat finds are counted.
int LoadHighlighterSettings(const THighlighterCatalogue &catalogue, const std::string &folder)
{
    int loaded = 0;
    for (const THighlighterInstance &instance : catalogue.Instances()) {
        const std::string path = HighlighterSettingsPath(folder, instance.Name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            continue;
        instance.Highlighter->ReadSettingsFile(path);
        ++loaded;
    }
    return loaded;
}

bool WriteHighlighterSettings(const THighlighterCatalogue &catalogue, const std::string &folder,
                              bool privateFolder, std::string &error)
{
    return WriteHighlighterSettings(catalogue.Instances(), folder, privateFolder, error);
}

bool WriteHighlighterSettings(const std::vector<THighlighterInstance> &instances, const std::string &folder,
                              bool privateFolder, std::string &error)
{
    std::string reason;
    // On a fresh install the folder does not exist; every write would fail.
    if (!makeFolder(folder, privateFolder, reason)) {
        // The message names the first instance's file as the one that could not be written, or the
        // folder itself when the list is empty.
        error = "Unable to write to "
                + (instances.empty() ? folder : HighlighterSettingsPath(folder, instances.front().Name));
        return false;
    }
    for (const THighlighterInstance &instance : instances) {
        const std::string path = HighlighterSettingsPath(folder, instance.Name);
        // Loading first means a missing file starts empty, and an existing one keeps everything
        // the highlighter does not write. A file that exists but could not be read makes
        // UpdateFile refuse.
        TIniFile ini(path); // other keys and sections of the file stay
        instance.Highlighter->WriteSettings(ini);
        // Files written before a failure stay written, and later instances are not attempted.
        if (!ini.UpdateFile(reason)) {
            error = "Unable to write to " + path;
            return false;
        }
    }
    return true;
}

} // namespace tarvel
