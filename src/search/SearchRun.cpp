/*
 * Computes a search's bounds and start, finds the next occurrence through a TSearchEngine, and
 * builds replace-all output, all over a plain byte view with no control involved. SearchScope
 * gives the bounds that FindInScope searches in. PosAfterReplacement and ReplaceAllInRange give
 * the positions a replace run goes on from.
 */
#include "search/SearchRun.h"

#include <algorithm>

namespace tarvel {

TSearchScope SearchScope(std::size_t textSize, std::size_t selStart, std::size_t selEnd, const TSearchOptions &options)
{
    // Ends past the text are pulled in and selEnd is kept at or after selStart. For example,
    // textSize 100 with selection 120..90 becomes 100..100, an empty selection, so SelectedOnly
    // falls back to the whole text.
    selStart = std::min(selStart, textSize);
    selEnd = std::min(std::max(selStart, selEnd), textSize);
    TSearchScope scope{0, textSize, 0};
    if (options.SelectedOnly && selStart < selEnd) {
        scope.Begin = selStart;
        scope.End = selEnd;
    }
    if (options.EntireScope)
        scope.Start = options.Backwards ? scope.End : scope.Begin;
    else
        scope.Start = std::clamp(options.Backwards ? selStart : selEnd, scope.Begin, scope.End);
    return scope;
}

TMatchResult FindInScope(TSearchEngine &engine, std::string_view text, const TSearchScope &scope,
                         const TSearchOptions &options, TSearchMatch &m)
{
    engine.SetWholeWord(options.WholeWord);
    const bool fromCaret = !options.EntireScope;
    if (!options.Backwards) {
        TMatchResult r = engine.FindForward(text, scope.Start, scope.End, m);
        // An empty match right at a caret start was found last time, so moving one character on
        // keeps the search from returning it again.
        if (r == TMatchResult::Found && fromCaret && m.Empty() && m.Start == scope.Start)
            r = engine.FindForward(text, NextCharPos(text, scope.Start), scope.End, m);
        return r;
    }
    TMatchResult r = engine.FindBackward(text, scope.Begin, scope.Start, m);
    // Backward, the empty match is passed over by a second search with scope.Start - 1 as its last
    // argument, unless the scope has nothing before it.
    if (r == TMatchResult::Found && fromCaret && m.Empty() && m.Start == scope.Start)
        r = m.Start > scope.Begin ? engine.FindBackward(text, scope.Begin, scope.Start, m, scope.Start - 1)
                                  : TMatchResult::NotFound;
    return r;
}

std::size_t PosAfterReplacement(std::string_view newText, const TSearchMatch &m, std::size_t replacementLength)
{
    const std::size_t end = m.Start + replacementLength;
    // An empty match at 5 replaced by 3 bytes: the run goes on at the character after 8.
    return m.Empty() ? NextCharPos(newText, end) : end;
}

TReplaceAllStatus ReplaceAllInRange(TSearchEngine &engine, std::string_view text, std::size_t from, std::size_t to,
                                    std::string &out, std::size_t &count,
                                    const std::function<bool(std::size_t)> &progress)
{
    out.clear();
    count = 0;
    to = std::min(to, text.size());
    from = std::min(from, to);
    // Room for the range and some growth, so a few long replacements do not
    // copy the whole result again.
    out.reserve((to - from) + (to - from) / 8);
    std::size_t copied = from; // text before this is in out
    std::size_t pos = from;
    std::size_t nextReport = from + ReplaceAllProgressStep;
    TSearchMatch m;
    // The loop runs while pos is at most to, so an empty match at to can still be found; NotFound
    // or Failed ends it.
    while (pos <= to) {
        const TMatchResult r = engine.FindForward(text, pos, to, m);
        if (r == TMatchResult::Failed)
            return TReplaceAllStatus::Failed;
        if (r == TMatchResult::NotFound)
            break;
        out.append(text.substr(copied, m.Start - copied));
        engine.AppendReplacement(text, m, out);
        copied = m.End;
        ++count;
        pos = PosAfterMatch(text, m);
        // Progress is checked only after a match, so a long stretch without one reports nothing.
        if (progress && pos >= nextReport) {
            if (!progress(pos))
                return TReplaceAllStatus::Cancelled;
            nextReport = pos + ReplaceAllProgressStep;
        }
    }
    // out holds the new text of [from, to) only, not the text around it.
    out.append(text.substr(copied, to - copied));
    return TReplaceAllStatus::Done;
}

} // namespace tarvel
