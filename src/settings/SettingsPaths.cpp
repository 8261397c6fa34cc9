/*
 * Works out where the settings file lives and creates its folder. The path functions only build
 * strings from the program path and the environment. MakePrivateFolder is the one that touches the
 * file system: it walks up through FolderOf until it reaches a folder that exists, then creates
 * the rest on the way back.
 */
#include "settings/SettingsPaths.h"
#include "base/FileBytes.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace tarvel {

namespace {

constexpr mode_t PrivateFolderMode = 0700;
constexpr const char *SettingsFolderName = "tarvel";
constexpr const char *SettingsFileName = "tarvel.ini";

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable gives an empty string, which callers treat like a variable set to empty.
    return value ? std::string(value) : std::string();
}

} // namespace

std::string PortableSettingsPath(const std::string &programPath)
{
    const std::size_t slash = programPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = programPath.rfind('.');
    // A dot that opens the name (".tarvel") starts no extension.
    if (dot != std::string::npos && dot > nameStart)
        return programPath.substr(0, dot) + ".ini";
    return programPath + ".ini";
}

std::string UserSettingsFolder()
{
    const std::string overridden = environment("TARVEL_SETTINGS_DIR");
    if (!overridden.empty())
        return overridden;
    const std::string xdg = environment("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return xdg + "/" + SettingsFolderName;
    // With HOME unset, this becomes /.config/tarvel.
    return environment("HOME") + "/.config/" + SettingsFolderName;
}

std::string UserSettingsPath()
{
    return UserSettingsFolder() + "/" + SettingsFileName;
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file in the root folder, such as /x, has / as its folder.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool MakePrivateFolder(const std::string &folder, std::string &error)
{
    if (folder.empty())
        return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        error = FileErrorMessage("Cannot create folder", folder, ENOTDIR);
        return false;
    }
    const std::string parent = FolderOf(folder);
    // Recursion stops at /, whose folder is itself, and at a relative name without a slash, whose
    // folder is empty.
    if (!parent.empty() && parent != folder && !MakePrivateFolder(parent, error))
        return false;
    // EEXIST is accepted, since the folder can appear between the stat and the mkdir.
    if (::mkdir(folder.c_str(), PrivateFolderMode) != 0 && errno != EEXIST) {
        error = FileErrorMessage("Cannot create folder", folder, errno);
        return false;
    }
    return true;
}

} // namespace tarvel
