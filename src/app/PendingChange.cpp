#include "app/PendingChange.h"

#include <Qsci/qsciscintillabase.h>

using Sci = QsciScintillaBase;

void TPendingChange::Begin(const QsciScintillaBase &edit, int type, long position, long length)
{
    Inserted = type & Sci::SC_MOD_BEFOREINSERT;
    Position = position;
    Length = length;
    Line = static_cast<int>(edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    const long textLength = edit.SendScintilla(Sci::SCI_GETLENGTH);
    lengthAfter_ = Inserted ? textLength + length : textLength - length;
    linesBefore_ = edit.SendScintilla(Sci::SCI_GETLINECOUNT);
    active_ = true;
}

bool TPendingChange::Finish(const QsciScintillaBase &edit)
{
    // Asked between the notice and the change itself, the text is still as
    // it was: the change is not done yet.
    if (!active_ || edit.SendScintilla(Sci::SCI_GETLENGTH) != lengthAfter_)
        return false;
    active_ = false;
    LinesAdded = static_cast<int>(edit.SendScintilla(Sci::SCI_GETLINECOUNT) - linesBefore_);
    return true;
}
