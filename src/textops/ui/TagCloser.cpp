/*
 * Decides on a typed ">" or space whether to close the tag before the caret. The key is first
 * filtered on tag mode, the option, read-only state and modifiers. The caret's line and its column
 * then go to tarvel::TagClosingText, and any text it returns replaces the selection.
 */
#include "textops/ui/TagCloser.h"

#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "app/HtmlTagList.h"
#include "textops/TagClose.h"
#include "textops/ui/ControlText.h"

#include <QKeyEvent>

namespace {

using Sci = QsciScintillaBase;
using textcmd::RangeText;
using textcmd::SciArg;

} // namespace

bool CloseTagOnKey(TCodeEdit *edit, TTagMode mode, const QKeyEvent *key)
{
    // Modified keys are left alone so shortcuts such as Ctrl+Space never insert a tag.
    if (mode == TTagMode::None || !EditorOptions.AutoCloseTags || edit->isReadOnly())
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    if (typed != QLatin1String(">") && typed != QLatin1String(" "))
        return false;
    // Only the caret's line is read: the scan never crosses a line break.
    const long start = edit->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long line = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, SciArg(start));
    const long lineStart = edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, SciArg(line));
    const long lineEnd = edit->SendScintilla(Sci::SCI_GETLINEENDPOSITION, SciArg(line));
    const std::string_view lineText = RangeText(edit, lineStart, lineEnd);
    // The column is a byte offset into the line. The mode is cast through int to TTagKind, so both
    // enums must keep the same numbering. The lambda answers whether a name is a known HTML tag.
    const auto closing = tarvel::TagClosingText(
        lineText, std::size_t(start - lineStart), typed.at(0).toLatin1(), tarvel::TTagKind(int(mode)),
        [](std::string_view name) { return IsHtmlTag(QString::fromUtf8(name.data(), qsizetype(name.size()))); });
    if (!closing)
        return false;
    edit->ReplaceSelection(QString::fromStdString(*closing));
    // The returned text takes the place of the key's own one-byte character, so start + 1 puts the
    // caret right after that character.
    edit->SendScintilla(Sci::SCI_GOTOPOS, SciArg(start + 1));
    return true;
}
