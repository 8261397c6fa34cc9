/*
 * Captures the selection as rows when constructed and writes replacement rows back in one edit.
 * The constructor reads each range of a rectangle, or each line of a stream selection. It then
 * takes views of every row from one contiguous range of the control's buffer. Replace rebuilds the
 * span from the first row's start to the last row's end, interleaving the new texts with the
 * original bytes between rows, and replaces it as one undo action. Afterwards rows_ and texts_ are
 * empty, so a second Replace does nothing.
 */
#include "textops/ui/ColumnBlock.h"

#include "app/CodeEdit.h"
#include "textops/ui/ControlText.h"

#include <algorithm>
#include <utility>

namespace {

using Sci = QsciScintillaBase;
using textcmd::RangeText;
using textcmd::SciArg;

} // namespace

TColumnBlock::TColumnBlock(TCodeEdit *edit) : edit_(edit)
{
    rectangle_ = edit->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE) != 0;
    if (rectangle_) {
        const long count = edit->SendScintilla(Sci::SCI_GETSELECTIONS);
        rows_.reserve(SciArg(count));
        for (long i = 0; i < count; ++i) {
            // Each range has an anchor and a caret, each with a count of virtual columns past its
            // line end.
            const std::pair<long, long> anchor{edit->SendScintilla(Sci::SCI_GETSELECTIONNANCHOR, SciArg(i)),
                                               edit->SendScintilla(Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, SciArg(i))};
            const std::pair<long, long> caret{edit->SendScintilla(Sci::SCI_GETSELECTIONNCARET, SciArg(i)),
                                              edit->SendScintilla(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, SciArg(i))};
            // minmax compares position, then virtual space, so first is the row's left end. Only
            // that end's virtual space is kept, as startVirtual.
            const auto &[first, last] = std::minmax(anchor, caret);
            rows_.push_back({first.first, last.first, first.second});
        }
        // The control lists the rows from the anchor's line to the caret's.
        std::sort(rows_.begin(), rows_.end(), [](const TRow &a, const TRow &b) { return a.start < b.start; });
    } else if (edit->HasSelection()) {
        const long start = edit->SendScintilla(Sci::SCI_GETSELECTIONSTART);
        const long end = edit->SendScintilla(Sci::SCI_GETSELECTIONEND);
        const long first = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, SciArg(start));
        long last = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, SciArg(end));
        if (last > first && edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, SciArg(last)) == end)
            --last;
        for (long line = first; line <= last; ++line) {
            TRow row;
            // Each row is clipped to the selection and to the line's text, without its line end.
            row.start = std::max(start, edit->SendScintilla(Sci::SCI_POSITIONFROMLINE, SciArg(line)));
            row.end = std::min(end, edit->SendScintilla(Sci::SCI_GETLINEENDPOSITION, SciArg(line)));
            rows_.push_back(row);
        }
    }
    if (rows_.empty())
        return;
    // One range fetch serves all rows, so each view's offset is taken from the first row's start.
    const std::string_view block = RangeText(edit, rows_.front().start, rows_.back().end);
    texts_.reserve(rows_.size());
    for (const TRow &row : rows_)
        texts_.push_back(block.substr(std::size_t(row.start - rows_.front().start), std::size_t(row.end - row.start)));
}

void TColumnBlock::Replace(const std::vector<std::string> &texts)
{
    if (rows_.empty() || texts.size() != rows_.size() || edit_->isReadOnly())
        return;
    bool changed = false;
    std::size_t size = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        changed = changed || texts[i] != texts_[i];
        // The total of the new texts and their padding sizes the reserve below.
        size += texts[i].size() + std::size_t(rows_[i].startVirtual);
    }
    if (!changed)
        return;

    // One replacement from the first row to the last: the bytes between rows
    // (line ends, breaks, the columns left of the block) go back unchanged.
    const long regionStart = rows_.front().start;
    const long regionEnd = rows_.back().end;
    const std::string_view block = RangeText(edit_, regionStart, regionEnd);
    std::string region;
    region.reserve(size + std::size_t(regionEnd - regionStart));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Padding goes only before non-empty text, so a row left empty adds no trailing spaces.
        // E.g. startVirtual 3 and "ab" give "   ab".
        if (!texts[i].empty())
            region.append(std::size_t(rows_[i].startVirtual), ' ');
        region += texts[i];
        if (i + 1 < rows_.size())
            region += block.substr(std::size_t(rows_[i].end - regionStart), std::size_t(rows_[i + 1].start - rows_[i].end));
    }

    // The views point into the control's buffer, so they are dropped before the text changes.
    texts_.clear();
    edit_->beginUndoAction();
    edit_->SendScintilla(Sci::SCI_SETTARGETRANGE, SciArg(regionStart), regionEnd);
    edit_->SendScintilla(Sci::SCI_REPLACETARGET, SciArg(long(region.size())), region.data());
    edit_->endUndoAction();
    // A new rectangle would have the control lay out every line of it again,
    // which costs more than the sort; the caret goes to the block's start.
    if (rectangle_)
        edit_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, SciArg(regionStart));
    else
        edit_->SendScintilla(Sci::SCI_SETSEL, SciArg(regionStart), regionStart + long(region.size()));
    // With no rows, IsEmpty is true and a later Replace returns at once.
    rows_.clear();
}
