#pragma once
// The search-and-replace operation over a text, apart from any control: the
// option set, the scope a search covers and replace-all in one pass.

#include "search/SearchEngine.h"

#include <functional>

namespace tarvel {

struct TSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool Backwards = false;
    bool EntireScope = false;
    bool SelectedOnly = false;
    bool Replace = false;
    bool ReplaceAll = false;
    bool Prompt = false;
};

// Where a search may find occurrences ([Begin, End)) and where it starts:
// the selection when selected only and there is one, else the whole text;
// from the selection's end forward or its start backward, or from the
// scope's edge with entire scope.
struct TSearchScope {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Start = 0;
};

TSearchScope SearchScope(std::size_t textSize, std::size_t selStart, std::size_t selEnd, const TSearchOptions &options);

// The next occurrence in the scope in the option's direction. An empty match
// right where a search from the caret starts is the one found last time, so
// the search moves on past it.
TMatchResult FindInScope(TSearchEngine &engine, std::string_view text, const TSearchScope &scope,
                         const TSearchOptions &options, TSearchMatch &m);

// Where a one-by-one run goes on once m was replaced by replacementLength
// bytes: after the replacement, and one more character when m was empty.
std::size_t PosAfterReplacement(std::string_view newText, const TSearchMatch &m, std::size_t replacementLength);

enum class TReplaceAllStatus { Done, Cancelled, Failed };

// How often (in bytes of text passed) replace-all reports its progress.
constexpr std::size_t ReplaceAllProgressStep = std::size_t(1) << 20;

// The new text of [from, to) with every occurrence found forward from from
// replaced: the same text a run replacing them one by one would leave, built
// in one pass. progress gets the position reached every
// ReplaceAllProgressStep bytes and cancels the run by returning false; out
// is then unspecified.
TReplaceAllStatus ReplaceAllInRange(TSearchEngine &engine, std::string_view text, std::size_t from, std::size_t to,
                                    std::string &out, std::size_t &count,
                                    const std::function<bool(std::size_t)> &progress = {});

} // namespace tarvel
