#pragma once
// Token tables for lexer tests: a line scanned into "kind(text) kind(text)",
// and lines scanned in turn with the state after each, so a table row reads
// like the text it checks.
#include "highlight/HighlighterBase.h"

#include <QtTest>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tokentable {

// Names of a lexer's token kinds, indexed by kind.
using KindNames = std::vector<const char *>;

inline std::string Scan(tarvel::TCustomHighlighter &hl, const KindNames &names, std::string_view line,
                        tarvel::TLineState state)
{
    hl.SetLineState(state);
    hl.StartLine(line, 0);
    std::string out;
    while (!hl.AtLineEnd()) {
        if (!out.empty())
            out += ' ';
        const int kind = hl.TokenKind();
        out += kind >= 0 && std::size_t(kind) < names.size() ? names[std::size_t(kind)] : "?";
        out += '(';
        out += hl.TokenView();
        out += ')';
        hl.NextToken();
    }
    return out;
}

// Lines from the initial state, each as its tokens and " =>state"; lines are
// separated by "|" in the input and by newlines in the result.
inline std::string ScanLines(tarvel::TCustomHighlighter &hl, const KindNames &names, std::string_view text)
{
    std::string out;
    hl.ResetLineState();
    for (;;) {
        const std::size_t bar = text.find('|');
        out += Scan(hl, names, text.substr(0, bar), hl.LineState());
        out += " =>" + std::to_string(hl.LineState()) + "\n";
        if (bar == std::string_view::npos)
            return out;
        text.remove_prefix(bar + 1);
    }
}

inline void Row(const char *name, std::string_view line, std::string_view tokens)
{
    QTest::newRow(name) << QByteArray(line.data(), qsizetype(line.size()))
                        << QByteArray(tokens.data(), qsizetype(tokens.size()));
}

inline void Columns()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("tokens");
}

// The words of a comma-separated list.
inline std::vector<std::string> ListWords(std::string_view list)
{
    std::vector<std::string> words;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        words.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// The per-hash lookup's hash of a word: upper-case letters count from upperA
// (A = upperA), lower case from lowerA, '_' as underscore, other bytes 0.
inline int LetterHash(std::string_view word, int upperA, int lowerA, int underscore = 0)
{
    int hash = 0;
    for (unsigned char c : word)
        hash += c >= 'A' && c <= 'Z' ? c - 'A' + upperA : c >= 'a' && c <= 'z' ? c - 'a' + lowerA : c == '_' ? underscore : 0;
    return hash;
}

// Checks every word of a comma-separated list: its hash stays below slotCount
// and the lexer gives it kind as one token. Returns the first word that
// fails (empty when none) and counts the words.
template <class Hash>
std::string UnfoundWord(tarvel::TCustomHighlighter &hl, std::string_view list, int kind, int slotCount, Hash hash,
                        int &count)
{
    for (std::size_t start = 0; start < list.size(); ++count) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view word = list.substr(start, comma - start);
        hl.ResetLineState();
        hl.StartLine(word, 0);
        if (hash(word) >= slotCount || hl.TokenKind() != kind || hl.TokenView() != word)
            return std::string(word);
        start = comma + 1;
    }
    return {};
}

inline std::string_view View(const QByteArray &a) { return {a.constData(), std::size_t(a.size())}; }

} // namespace tokentable
