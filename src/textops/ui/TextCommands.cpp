/*
 * Runs the Block and Paragraph text commands on a TCodeEdit. Each command reads text through
 * RangeText, hands it to a tarvel transform and writes back only when the result differs. Long
 * transforms get a TProgressGate callback, and an empty optional result means no change.
 * Column-block commands read and write their rows through TColumnBlock. The date and time helpers
 * format the current moment in the system locale.
 */
#include "textops/ui/TextCommands.h"

#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "textops/BlockSum.h"
#include "textops/CaseConvert.h"
#include "textops/LineSort.h"
#include "textops/ParagraphFormat.h"
#include "textops/ui/ColumnBlock.h"
#include "textops/ui/ControlText.h"
#include "textops/ui/ProgressGate.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>

namespace textcmd {

namespace {

using Sci = QsciScintillaBase;

const QString NeedColumnBlock = QStringLiteral("Vertical blocks need for this operation.");
const QString MarginsOutOfRange = QStringLiteral("The paragraph margins are out of range.");

// The system locale name, such as "de_DE", so case mapping follows the user's language.
std::string CaseLocale()
{
    return QLocale::system().name().toStdString();
}

// Replaces [start, end) as one undo step; false when nothing changed.
bool ReplaceRange(TCodeEdit *edit, long start, long end, const std::string &text)
{
    // Comparing first avoids an empty undo step and lets callers skip moving the caret.
    if (RangeText(edit, start, end) == text)
        return false;
    edit->beginUndoAction();
    // The byte length is passed explicitly, so the whole string is written whatever it contains.
    edit->SendScintilla(Sci::SCI_SETTARGETRANGE, SciArg(start), end);
    edit->SendScintilla(Sci::SCI_REPLACETARGET, SciArg(long(text.size())), text.data());
    edit->endUndoAction();
    return true;
}

std::string LineBreak(const TCodeEdit *edit)
{
    // Any mode other than Windows or Mac gives "\n".
    switch (edit->eolMode()) {
    case QsciScintilla::EolWindows: return "\r\n";
    case QsciScintilla::EolMac: return "\r";
    default: return "\n";
    }
}

bool IsColumnBlock(TCodeEdit *edit)
{
    // Shows the error itself, so callers only need to return on false.
    if (edit->SelectionMode() == smColumn)
        return true;
    ShowError(NeedColumnBlock);
    return false;
}

} // namespace

void ChangeCase(TCodeEdit *edit, int kind)
{
    if (edit->isReadOnly())
        return;
    const std::string locale = CaseLocale();
    if (!edit->HasSelection()) {
        const long pos = edit->SendScintilla(Sci::SCI_GETCURRENTPOS);
        // A caret outside any word gives start equal to end, and nothing is changed.
        const long start = edit->SendScintilla(Sci::SCI_WORDSTARTPOSITION, SciArg(pos), 1L);
        const long end = edit->SendScintilla(Sci::SCI_WORDENDPOSITION, SciArg(pos), 1L);
        if (start >= end)
            return;
        const std::string word = tarvel::ChangeCase(RangeText(edit, start, end), kind, locale);
        if (ReplaceRange(edit, start, end, word))
            edit->SendScintilla(Sci::SCI_GOTOPOS, SciArg(std::min(pos, start + long(word.size()))));
        return;
    }
    if (edit->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE) != 0) {
        // Row by row, each staying in its own line; a row start is no word start.
        TColumnBlock block(edit);
        // Every row, including the last, is followed by '\n'. One transform call then covers the
        // whole block, and n rows give exactly n separators for the split below.
        std::string joined;
        for (std::string_view row : block.Texts()) {
            joined += row;
            joined += '\n';
        }
        TProgressGate gate(QStringLiteral("Changing case..."));
        const std::optional<std::string> changed = tarvel::ChangeCase(joined, kind, locale, gate.Callback());
        if (!changed)
            return;
        const std::string &mapped = *changed;
        std::vector<std::string> rows;
        rows.reserve(block.Texts().size());
        std::size_t from = 0;
        for (std::size_t i = 0; i < block.Texts().size(); ++i) {
            // Splits the mapped text back into as many rows as the block has, each row ending at
            // its '\n'.
            const std::size_t to = mapped.find('\n', from);
            rows.emplace_back(mapped.substr(from, to - from));
            from = to + 1;
        }
        block.Replace(rows);
        return;
    }
    // Anchor and caret are kept apart so the selection can be restored in its original direction.
    const long anchor = edit->SendScintilla(Sci::SCI_GETANCHOR);
    const long caret = edit->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long start = std::min(anchor, caret), end = std::max(anchor, caret);
    TProgressGate gate(QStringLiteral("Changing case..."));
    const std::optional<std::string> changed = tarvel::ChangeCase(RangeText(edit, start, end), kind, locale,
                                                                  gate.Callback());
    if (!changed)
        return;
    const std::string &text = *changed;
    if (!ReplaceRange(edit, start, end, text))
        return;
    const long newEnd = start + long(text.size());
    // A selection made forwards keeps its caret at the new end, and one made backwards keeps it at
    // the start.
    if (caret >= anchor)
        edit->SendScintilla(Sci::SCI_SETSEL, SciArg(start), newEnd);
    else
        edit->SendScintilla(Sci::SCI_SETSEL, SciArg(newEnd), start);
}

void SortLines(TCodeEdit *edit)
{
    // The column check comes first, so a missing block is reported even in a read-only control.
    if (!IsColumnBlock(edit) || edit->isReadOnly())
        return;
    TColumnBlock block(edit);
    if (block.IsEmpty())
        return;
    std::vector<std::size_t> order;
    std::string error;
    TProgressGate gate(QStringLiteral("Sorting..."));
    // SortedOrder fills order with indices into block.Texts(). A cancel through the gate returns
    // false with no message shown.
    if (!tarvel::SortedOrder(block.Texts(), tarvel::CollationLocaleFromEnvironment(), order, error,
                             gate.Callback())) {
        if (!gate.Cancelled())
            ShowError(QString::fromStdString(error));
        return;
    }
    std::vector<std::string> rows;
    rows.reserve(order.size());
    for (std::size_t i : order)
        rows.emplace_back(block.Texts()[i]);
    block.Replace(rows);
}

void CalculateSum(TCodeEdit *edit)
{
    if (!IsColumnBlock(edit))
        return;
    TColumnBlock block(edit);
    // The decimal separator comes from the system locale, such as "," in many European locales.
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    TProgressGate gate(QStringLiteral("Adding up..."));
    const std::optional<std::string> sum = tarvel::SumOfRows(block.Texts(), separator, gate.Callback());
    if (!sum)
        return;
    // The sum goes to the clipboard and the text stays as it is, which is why no read-only check
    // is made.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(*sum));
}

void FormatParagraph(TCodeEdit *edit, int align, const TEditorOptions &options)
{
    if (edit->isReadOnly())
        return;
    const tarvel::TMargins margins{options.LeftMargin, options.RightMargin, options.Paragraph};
    // Margins are checked before the selection is read, so an unusable setting is reported even
    // with nothing selected.
    if (!tarvel::MarginsUsable(align, margins)) {
        ShowError(MarginsOutOfRange);
        return;
    }
    // A column block is formatted over the lines it spans.
    const long start = edit->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = edit->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // An empty selection does nothing.
    if (start >= end)
        return;
    const std::string_view selected = RangeText(edit, start, end);
    TProgressGate gate(QStringLiteral("Formatting..."));
    std::optional<std::string> formatted =
        tarvel::FormatParagraph(selected, align, margins, LineBreak(edit), gate.Callback());
    if (!formatted)
        return;
    std::string text = std::move(*formatted);
    // The formatted text ends trimmed; a selection that took the break of its
    // last line keeps one, or the next line would be joined to it.
    if (selected.back() == '\n' || selected.back() == '\r')
        text += LineBreak(edit);
    // The caret moves to the end of the formatted text, after any line break added above.
    if (ReplaceRange(edit, start, end, text))
        edit->SendScintilla(Sci::SCI_GOTOPOS, SciArg(start + long(text.size())));
}

QString DateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

namespace {

// The long time format without the zone Qt puts in it ("t" outside quotes).
QString LongTimeFormat()
{
    // Walks the format once and toggles on each quote. A 't' outside quotes is dropped, and quote
    // characters are copied as they are. For example, "HH:mm:ss t" becomes "HH:mm:ss " and is
    // trimmed to "HH:mm:ss".
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

QString TimeText(const QTime &time)
{
    return QLocale::system().toString(time, LongTimeFormat());
}

} // namespace

QString LongTimeText()
{
    return TimeText(QTime::currentTime());
}

QString DateTimeText()
{
    const QDateTime now = QDateTime::currentDateTime();
    QString text = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    // Only a time of exactly 00:00:00.000 leaves the date alone.
    if (now.time() != QTime(0, 0))
        text += QLatin1Char(' ') + TimeText(now.time());
    return text;
}

} // namespace textcmd
