#pragma once
// Closes the HTML or XML tag whose opening tag a typed ">" or space ends.

#include "app/ShellHost.h"

class QKeyEvent;
class TCodeEdit;

// True when the key was taken: the typed character and the closing tag went
// in as one undo step and the caret stands right after the character.
bool CloseTagOnKey(TCodeEdit *edit, TTagMode mode, const QKeyEvent *key);
