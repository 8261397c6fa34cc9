#pragma once
// The text commands of the Block and Paragraph menus and the inserted date
// and time, carried out on an editing control. A read-only control is never
// changed; every change is one undo step.

#include <QString>

class TCodeEdit;
struct TEditorOptions;

namespace textcmd {

// kind: 0 upper, 1 lower, 2 capitalize. Without a selection, the word at the caret.
void ChangeCase(TCodeEdit *edit, int kind);
// Both need a column block; otherwise they say so and do nothing.
void SortLines(TCodeEdit *edit);
void CalculateSum(TCodeEdit *edit);
// align: 0 justify, 1 left, 2 centre, 3 right, between the options' margins.
void FormatParagraph(TCodeEdit *edit, int align, const TEditorOptions &options);

// What InsertText puts in for the date and time kinds.
QString DateText();
QString LongTimeText();
QString DateTimeText();

} // namespace textcmd
