#pragma once
// The settings store of the running program: chooses the file, fills the
// editor options, the search state, the recent files and the window from it
// at start, writes them back at exit, and keeps the last caret positions.

#include "settings/SettingsFile.h"

#include <QString>

#include <vector>

class TMainForm;
struct TEditorOptions;
namespace tarvel {
class THighlighterCatalogue;
struct THighlighterInstance;
}

class TSettingsStore {
public:
    // The portable store beside the program, and the per-user one.
    static QString PortableFileName();
    static QString UserFileName();

    // The highlighters' ".hgl" files: beside the program for the portable
    // store, else in the per-user folder.
    static QString HighlighterSettingsFolder(bool useIni);
    // At start, before the store is read: the portable store is in use when
    // its file exists.
    static void LoadHighlighterSettings(const tarvel::THighlighterCatalogue &catalogue);
    // Every highlighter's file, when the options dialog is confirmed; a
    // failure shows "Unable to write to <file>" and stops there.
    static bool WriteHighlighterSettings(const tarvel::THighlighterCatalogue &catalogue, bool useIni);
    static bool WriteHighlighterSettings(const std::vector<tarvel::THighlighterInstance> &instances, bool useIni);

    // Reads the portable file when it exists (setting UseIni), else the
    // per-user file. A damaged file gives the defaults and one message.
    void Load(TMainForm &form, TEditorOptions &options);
    // Only the editor options, for a run without a window; writes nothing.
    void LoadOptions(TEditorOptions &options);
    // Writes everything to the store options.UseIni names. A failure leaves
    // the old file whole and shows one message; false then.
    bool Save(TMainForm &form, const TEditorOptions &options);

    // Last caret positions, in the store options.UseIni names. While
    // deferred, a stored position waits for Save instead of being written
    // at once (the window's close-down stores many).
    void StoreLastPosition(const QString &fileName, int line, int column);
    bool LastPosition(const QString &fileName, int &line, int &column);
    void SetDeferWrites(bool defer) { deferWrites_ = defer; }

private:
    // The file of the store named by useIni, loaded when the choice changed.
    tarvel::TSettingsFile &Store(bool useIni);
    bool WriteStore(QString &error);
    void LoadFile(bool portable);

    tarvel::TSettingsFile file_;
    bool portable_ = false;
    bool loaded_ = false;
    bool deferWrites_ = false;
};
