/*
 * Keeps the program's settings in one TSettingsFile held in memory, loaded either from the
 * portable file beside the program or from the per-user file. It moves them between that file and
 * the main window, the editor options, the search state and the recent files. Editor options and
 * colours go through two tables, OptionFields and ColorKeys, that the read and write loops share,
 * so each key is written under the section and name it is read from. Load or LoadOptions picks the
 * file and fills the objects; Save writes everything back into the same in-memory file and then to
 * disk. Store reloads the file only when the requested store differs from the loaded one, and the
 * last caret positions go through it as well.
 */
#include "settings/ui/SettingsStore.h"

#include "app/CommandsDataModule.h"
#include "app/EditorOptions.h"
#include "app/MainForm.h"
#include "app/Services.h"
#include "app/WindowGeometry.h"
#include "base/AtomicFile.h"
#include "search/SearchState.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/HighlighterSettings.h"
#include "settings/LastPositions.h"
#include "settings/SettingsPaths.h"
#include "settings/SettingsSections.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using tarvel::TSettingsFile;
using tarvel::TSettingsFileState;

namespace {

// Section names shared by the option tables and the window code, so readers and writers always
// agree on where a key lives.
constexpr const char *EditorSection = "Editor";
constexpr const char *ColorsSection = "Colors";
constexpr const char *MainSection = "Main";
constexpr const char *ViewSection = "View";
// A window must show at least this much of itself on some screen to be
// left where it was stored.
constexpr int MinVisibleWindowPart = 48;

// One field of TEditorOptions under its section and key, in declaration order.
struct TOptionField {
    const char *Section;
    const char *Key;
    // Exactly one of the three member pointers is set per row. The loops test Bool first, then
    // Int, and take String otherwise, so an Int row puts nullptr in the Bool slot and a String row
    // puts it in both.
    bool TEditorOptions::*Bool = nullptr;
    int TEditorOptions::*Int = nullptr;
    QString TEditorOptions::*String = nullptr;
};

// Read and written by the same two loops, in this order. Most keys live in Editor, but
// SpecialChars sits under View, WordWrap under Format and OpenDialogFilterIndex under File. A new
// option needs only a new row here.
const TOptionField OptionFields[] = {
    {EditorSection, "GutterVisible", &TEditorOptions::GutterVisible},
    {EditorSection, "GutterShowLineNums", &TEditorOptions::GutterShowLineNums},
    {EditorSection, "GutterDigitCount", nullptr, &TEditorOptions::GutterDigitCount},
    {EditorSection, "ExpandTabs", &TEditorOptions::ExpandTabs},
    {EditorSection, "PersistentBlocks", &TEditorOptions::PersistentBlocks},
    {EditorSection, "AutoIndent", &TEditorOptions::AutoIndent},
    {EditorSection, "CursorBeyondEOL", &TEditorOptions::CursorBeyondEOL},
    {EditorSection, "LockEditROFiles", &TEditorOptions::LockEditROFiles},
    {EditorSection, "WarnEditROFiles", &TEditorOptions::WarnEditROFiles},
    {EditorSection, "SearchTextAtCaret", &TEditorOptions::SearchTextAtCaret},
    {EditorSection, "VerticalBlocks", &TEditorOptions::VerticalBlocks},
    {EditorSection, "TabSize", nullptr, &TEditorOptions::TabSize},
    {EditorSection, "StorePosition", &TEditorOptions::StorePosition},
    {EditorSection, "HighlightMatchingBrackets", &TEditorOptions::HighlightMatchingBrackets},
    {EditorSection, "LeftMargin", nullptr, &TEditorOptions::LeftMargin},
    {EditorSection, "RightMargin", nullptr, &TEditorOptions::RightMargin},
    {EditorSection, "Paragraph", nullptr, &TEditorOptions::Paragraph},
    {EditorSection, "VisibleRightMargin", &TEditorOptions::VisibleRightMargin},
    {EditorSection, "FontName", nullptr, nullptr, &TEditorOptions::FontName},
    {EditorSection, "FontSize", nullptr, &TEditorOptions::FontSize},
    {EditorSection, "FontCharset", nullptr, &TEditorOptions::FontCharset},
    {EditorSection, "AutoSave", &TEditorOptions::AutoSave},
    {EditorSection, "AutoSaveInterval", nullptr, &TEditorOptions::AutoSaveInterval},
    {ViewSection, "SpecialChars", &TEditorOptions::SpecialChars},
    {EditorSection, "AutoCloseTags", &TEditorOptions::AutoCloseTags},
    {"Format", "WordWrap", &TEditorOptions::WordWrap},
    {"File", "OpenDialogFilterIndex", nullptr, &TEditorOptions::OpenDialogFilterIndex},
    {EditorSection, "WarnWhenClosingMultiTabs", &TEditorOptions::WarnWhenClosingMultiTabs},
};

// The stored colours of the scheme; the active line's foreground is not one.
struct TColorKey {
    const char *Key;
    TColorElement Element;
    bool Background;
};

// Each row names one side of one element: TextBg is the background of ceText. ActiveLine has only
// a background row, so the active line's foreground is neither read nor written.
const TColorKey ColorKeys[] = {
    {"TextBg", ceText, true},
    {"TextFg", ceText, false},
    {"SelTextBg", ceSelectedText, true},
    {"SelTextFg", ceSelectedText, false},
    {"ActiveLine", ceActiveLine, true},
    {"GutterBg", ceGutter, true},
    {"GutterFg", ceGutter, false},
    {"MatchingBracketsBg", ceMatchingBrackets, true},
    {"MatchingBracketsFg", ceMatchingBrackets, false},
};

// Returns a reference to the named colour, const when options is const: writeOptions reads through
// it and readOptions assigns through it. For example, the row {"GutterFg", ceGutter, false} yields
// options.Colors[ceGutter].Foreground.
template <class Options>
auto &colorOf(Options &options, const TColorKey &c)
{
    auto &e = options.Colors[c.Element];
    return c.Background ? e.Background : e.Foreground;
}

// Every read passes the option's current value as the default, so a key missing from the file
// leaves whatever the caller put into options untouched.
void readOptions(const TSettingsFile &store, TEditorOptions &options)
{
    for (const TOptionField &f : OptionFields) {
        if (f.Bool)
            options.*f.Bool = store.ReadBool(f.Section, f.Key, options.*f.Bool);
        else if (f.Int)
            options.*f.Int = store.ReadInteger(f.Section, f.Key, options.*f.Int);
        else
            options.*f.String = QString::fromStdString(
                store.ReadString(f.Section, f.Key, (options.*f.String).toStdString()));
    }
    // Colours are stored as plain integers under the Colors section, one key per ColorKeys row.
    for (const TColorKey &c : ColorKeys)
        colorOf(options, c) = store.ReadInteger(ColorsSection, c.Key, colorOf(options, c));
}

void writeOptions(TSettingsFile &store, const TEditorOptions &options)
{
    for (const TOptionField &f : OptionFields) {
        if (f.Bool)
            store.WriteBool(f.Section, f.Key, options.*f.Bool);
        else if (f.Int)
            store.WriteInteger(f.Section, f.Key, options.*f.Int);
        else
            store.WriteString(f.Section, f.Key, (options.*f.String).toStdString());
    }
    for (const TColorKey &c : ColorKeys)
        store.WriteInteger(ColorsSection, c.Key, colorOf(options, c));
}

// Uses the available geometry of the screen the form is on, falling back to the primary screen;
// the result is an empty rectangle when Qt reports no screen at all.
QRect workArea(const QWidget &form)
{
    QScreen *screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A stored rectangle that no screen shows enough of any more (a monitor was
// unplugged) is centred on the current work area, no larger than it.
QRect onSomeScreen(const QRect &stored, const QRect &work)
{
    // The stored rectangle is kept as soon as any one screen shows at least MinVisibleWindowPart
    // pixels of it in both directions, so a window partly off an edge stays where it was.
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = stored.intersected(screen->availableGeometry());
        if (seen.width() >= MinVisibleWindowPart && seen.height() >= MinVisibleWindowPart)
            return stored;
    }
    // Without a work area there is nowhere to centre the window, so the stored rectangle is used
    // unchanged.
    if (work.isEmpty())
        return stored;
    // For example, a 2400 by 1300 window stored on a monitor that is gone, with a 1920 by 1040
    // work area at 0,0, is shrunk to 1920 by 1040 and covers the work area. An 800 by 600 window
    // keeps its size and is centred.
    QRect moved(QPoint(), stored.size().boundedTo(work.size()));
    moved.moveCenter(work.center());
    return moved;
}

void readWindow(const TSettingsFile &store, TMainForm &form)
{
    const QRect work = workArea(form);
    // The first-start rectangle serves as each key's default, so a file without window keys places
    // the window as on a first start.
    const QRect first = FirstStartGeometry(work, form.size());
    const int left = store.ReadInteger(MainSection, "Left", first.left());
    const int top = store.ReadInteger(MainSection, "Top", first.top());
    const int width = store.ReadInteger(MainSection, "Width", first.width());
    const int height = store.ReadInteger(MainSection, "Height", first.height());
    // A zero or negative stored size leaves the form's current geometry as it is instead of
    // setting an empty window.
    if (width > 0 && height > 0)
        form.setGeometry(onSomeScreen(QRect(left, top, width, height), work));
    // Any non-zero value counts as maximized, matching the 1 that writeWindow stores. The state is
    // added after the rectangle is set, so that rectangle is the one beneath the maximized state.
    if (store.ReadInteger(MainSection, "Maximized", 0) != 0)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void writeWindow(TSettingsFile &store, const TMainForm &form)
{
    // The rectangle the window returns to, also while it is maximized.
    QRect r = form.isMaximized() ? form.normalGeometry() : form.geometry();
    // When Qt gives no valid normal geometry, the current geometry is stored instead, so
    // readWindow still gets a usable rectangle.
    if (!r.isValid())
        r = form.geometry();
    store.WriteInteger(MainSection, "Left", r.left());
    store.WriteInteger(MainSection, "Top", r.top());
    store.WriteInteger(MainSection, "Width", r.width());
    store.WriteInteger(MainSection, "Height", r.height());
    store.WriteInteger(MainSection, "Maximized", form.isMaximized() ? 1 : 0);
}

// Fills, in this order, the window, the shared search state, the recent files, the editor options
// and the visibility of the toolbar and status bar; both bars default to visible. Without a
// commands module, the recent files read from the store are dropped.
void readAll(const TSettingsFile &store, TMainForm &form, TEditorOptions &options)
{
    readWindow(store, form);
    tarvel::LoadSearchState(store, tarvel::SearchState());
    QStringList recent;
    for (const std::string &name : tarvel::ReadRecentFiles(store))
        recent.append(QString::fromStdString(name));
    if (TCommandsDataModule *dm = form.CommandsModule())
        dm->SetRecentFiles(recent);
    readOptions(store, options);
    form.ToolBar->setVisible(store.ReadBool(ViewSection, "Toolbar", true));
    form.statusBar()->setVisible(store.ReadBool(ViewSection, "StatusBar", true));
}

// Mirrors readAll key for key. Without a commands module an empty recent list is written,
// replacing the stored list in the in-memory file.
void writeAll(TSettingsFile &store, const TMainForm &form, const TEditorOptions &options)
{
    writeWindow(store, form);
    tarvel::SaveSearchState(store, tarvel::SearchState());
    std::vector<std::string> recent;
    if (TCommandsDataModule *dm = form.CommandsModule()) {
        for (const QString &name : dm->RecentFiles())
            recent.push_back(name.toStdString());
    }
    tarvel::WriteRecentFiles(store, recent);
    writeOptions(store, options);
    // isHidden reports the widget's own hidden flag. isVisible would be false for every child once
    // the main window itself is hidden during close, so isHidden keeps the user's choice.
    store.WriteBool(ViewSection, "Toolbar", !form.ToolBar->isHidden());
    store.WriteBool(ViewSection, "StatusBar", !form.statusBar()->isHidden());
}

} // namespace

// The path is derived by PortableSettingsPath from the full path of the running executable.
QString TSettingsStore::PortableFileName()
{
    // Qt takes the program's path from /proc/self/exe, not from argv[0].
    return QString::fromStdString(
        tarvel::PortableSettingsPath(QCoreApplication::applicationFilePath().toStdString()));
}

QString TSettingsStore::UserFileName()
{
    return QString::fromStdString(tarvel::UserSettingsPath());
}

// The folder depends on useIni; the program's directory is passed along for the portable case.
QString TSettingsStore::HighlighterSettingsFolder(bool useIni)
{
    return QString::fromStdString(tarvel::HighlighterSettingsFolder(
        useIni, QCoreApplication::applicationDirPath().toStdString()));
}

void TSettingsStore::LoadHighlighterSettings(const tarvel::THighlighterCatalogue &catalogue)
{
    // Portability is decided the same way Load decides it, by whether the portable file exists, so
    // highlighters and settings come from the same store.
    const bool portable = QFileInfo::exists(PortableFileName());
    tarvel::LoadHighlighterSettings(catalogue, HighlighterSettingsFolder(portable).toStdString());
}

bool TSettingsStore::WriteHighlighterSettings(const tarvel::THighlighterCatalogue &catalogue, bool useIni)
{
    // Forwards the catalogue's instances to the overload below.
    return WriteHighlighterSettings(catalogue.Instances(), useIni);
}

bool TSettingsStore::WriteHighlighterSettings(const std::vector<tarvel::THighlighterInstance> &instances,
                                              bool useIni)
{
    std::string error;
    // On failure the writer's error text is shown once and false is returned; nothing is retried.
    if (tarvel::WriteHighlighterSettings(instances, HighlighterSettingsFolder(useIni).toStdString(),
                                         !useIni, error))
        return true;
    ShowError(QString::fromStdString(error));
    return false;
}

void TSettingsStore::LoadFile(bool portable)
{
    // portable_ and loaded_ are set before the load, so a damaged file still counts as loaded and
    // Store does not read it again on every call.
    portable_ = portable;
    loaded_ = true;
    const std::string path = (portable ? PortableFileName() : UserFileName()).toStdString();
    std::string error;
    // Only the Damaged state raises the message box; any other result of Load passes silently.
    if (file_.Load(path, error) == TSettingsFileState::Damaged) {
        UiServices().MessageBox(
            QString::fromStdString(error)
                + QStringLiteral("\r\nThe default settings are used; the file is left as it is "
                                 "until a setting changes."),
            QMessageBox::Warning, QMessageBox::Ok);
    }
}

TSettingsFile &TSettingsStore::Store(bool useIni)
{
    // Reloads when nothing is loaded yet or the caller asks for the other store, so switching
    // UseIni reads the newly chosen file before anything is written into it.
    if (!loaded_ || useIni != portable_)
        LoadFile(useIni);
    return file_;
}

void TSettingsStore::Load(TMainForm &form, TEditorOptions &options)
{
    // UseIni follows only whether the portable file exists right now, regardless of any value
    // stored earlier.
    options.UseIni = QFileInfo::exists(PortableFileName());
    LoadFile(options.UseIni);
    readAll(file_, form, options);
    // With a damaged file, readAll has left the defaults in place; writing them back gives the
    // in-memory file a full set of keys that match what is on screen.
    if (file_.State() == TSettingsFileState::Damaged) {
        // What the defaults would write is what counts as unchanged; the
        // window manager may still move the window before the exit.
        writeAll(file_, form, options);
        file_.MarkUnchanged(MainSection);
    }
}

void TSettingsStore::LoadOptions(TEditorOptions &options)
{
    options.UseIni = QFileInfo::exists(PortableFileName());
    LoadFile(options.UseIni);
    // Reads only the editor options and colours; the window, the search state and the recent files
    // stay untouched.
    readOptions(file_, options);
}

bool TSettingsStore::WriteStore(QString &error)
{
    std::string message;
    // The portable file is saved with the default mode for new files, and the per-user file with
    // the private mode.
    const bool written = portable_ ? file_.Save(message, tarvel::DefaultNewFileMode, false)
                                   : file_.Save(message, tarvel::PrivateFileMode, true);
    // The message is copied out whether or not the save worked; Save looks at it only when the
    // result is false.
    error = QString::fromStdString(message);
    return written;
}

bool TSettingsStore::Save(TMainForm &form, const TEditorOptions &options)
{
    // Store reloads first if options.UseIni changed since the file was loaded, so everything is
    // written into the store now chosen.
    TSettingsFile &store = Store(options.UseIni);
    writeAll(store, form, options);
    QString error;
    if (WriteStore(error))
        return true;
    ShowError(error);
    return false;
}

void TSettingsStore::StoreLastPosition(const QString &fileName, int line, int column)
{
    TSettingsFile &store = Store(EditorOptions.UseIni);
    // Nothing is saved to disk when tarvel::StoreLastPosition returns false or while writes are
    // deferred; in the deferred case, Save later writes the position together with everything
    // else.
    if (!tarvel::StoreLastPosition(store.Ini(), fileName.toStdString(), line, column) || deferWrites_)
        return;
    // A failure here is not shown: the write at exit tries again and reports it once.
    QString error;
    WriteStore(error);
}

bool TSettingsStore::LastPosition(const QString &fileName, int &line, int &column)
{
    // Looks the file up in the store that EditorOptions.UseIni currently names, loading that store
    // first if the choice changed.
    return tarvel::FindLastPosition(Store(EditorOptions.UseIni).Ini(), fileName.toStdString(), line, column);
}
