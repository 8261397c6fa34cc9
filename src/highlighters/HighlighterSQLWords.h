#pragma once
// The SQL dialects' word lists: data apart from the lexer that walks them.

#include <cstddef>

namespace tarvel {

// One list of a dialect: its words, comma separated, and the kind they get.
struct TSQLWordList {
    int Kind;
    const char *Words;
};

// A dialect's lists in the order they are added; no word is in two lists of
// one dialect.
struct TSQLDialectLists {
    const TSQLWordList *Lists;
    std::size_t Count;
};

// By dialect value (TSQLDialect).
extern const TSQLDialectLists kSQLDialectLists[];

} // namespace tarvel
