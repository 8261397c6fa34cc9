#pragma once
// Searching a document: the search and replace dialogs filled from and read
// back into the shared search state, the run over the editing control and
// the confirmation of each replacement. A document's form calls these with
// its editing control, itself and its search-from-caret latch.

#include "search/SearchRun.h"

#include <QString>
#include <functional>

class QWidget;
class QsciScintilla;

enum TReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

// Asked for each occurrence of a prompting replace run; line and column are
// 1-based, the column in characters.
using TReplaceTextHandler =
    std::function<TReplaceAction(const QString &search, const QString &replace, int line, int column)>;

// The control's search-and-replace operation with the plain or the regular
// expression engine. Returns the number of occurrences found. When the text
// cannot be searched for or the engine fails, error says why (occurrences
// found before a failure still count). Every replacement of one run is one
// undo step; "Yes to all" replaces the rest of the scope in one pass.
int SearchReplace(QsciScintilla *edit, const QString &search, const QString &replace,
                  const tarvel::TSearchOptions &options, bool regex, const TReplaceTextHandler &onReplaceText,
                  QString &error);

// Asks with the confirmation dialog, placed by the occurrence within the
// form's client rectangle.
TReplaceAction ConfirmReplaceText(QsciScintilla *edit, QWidget *form, const QString &search, int line, int column);

// A search with the shared state: from the caret when latch is set, else
// over the whole document. Shows "Text not found" and collapses the
// selection when nothing is found, or the message when the search text
// cannot be searched for. Returns the number found, -1 on such an error.
int RunSearch(QsciScintilla *edit, QWidget *form, bool latch, bool replace, bool backwards);

// Find (replace = false) or Replace: the dialog, then the search.
// searchTextAtCaret is the editor option of that name.
void ExecuteSearchDialog(QsciScintilla *edit, QWidget *form, bool &latch, bool replace, bool searchTextAtCaret);
