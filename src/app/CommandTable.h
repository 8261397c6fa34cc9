#pragma once
// Every command of the program as one table: the actions of the command data
// module and of the main window are built from it, and so is the list of
// keyboard shortcuts, which also names the keys that documents and the window
// handle themselves.

#include <QString>

#include <span>
#include <vector>

class QAction;
class QObject;
class TCommandsDataModule;
class TMainForm;

enum class TCommandOwner {
    Module, // actlMain of the command data module: acts on the active document
    Window, // actlStandard of the main window
    Key,    // no action: a key the document or the window handles itself
};

// How an action shows a check mark.
enum class TCommandCheck {
    None,
    Toggle,        // on or off by itself
    SelectionMode, // one radio group: the selection modes of the Block menu
    Encoding,      // one radio group: the Encoding menu
};

struct TCommandContext {
    TCommandsDataModule *Module = nullptr;
    TMainForm *Window = nullptr;
};

// Runs the command; tag is the action's Tag.
using TCommandHandler = void (*)(const TCommandContext &context, int tag);

struct TCommandDescriptor {
    TCommandOwner Owner;
    const char *Name;
    const char *Caption;
    const char *Category;
    const char *Keys; // "Key, SecondKey" in portable text; empty for none
    int Tag;
    const char *Hint;
    const char *Icon; // desktop theme name; empty for none
    bool Built;       // false: not built yet, so the action stays disabled
    TCommandCheck Check;
    // The member that names the action in its owner.
    QAction *TCommandsDataModule::*ModuleField;
    QAction *TMainForm::*WindowField;
    TCommandHandler Execute;
};

std::span<const TCommandDescriptor> CommandTable();

// The action of a command, owned by owner; triggering it runs the handler
// with the context.
QAction *MakeCommandAction(QObject *owner, const TCommandDescriptor &command, const TCommandContext &context);

// One line of the keyboard-shortcuts list, for each command built so far: the
// caption without mnemonic marks and dots (the hint of an action outside the
// menus), the category and the keys as the desktop writes them.
struct TShortcutRow {
    QString Command;
    QString Category;
    QString Keys;
};
std::vector<TShortcutRow> KeyboardShortcutRows();
