#pragma once
#include "highlight/Lexer.h"

#include <array>

namespace tarvel {

// TeX and LaTeX source: control sequences, comments, the math-mode switch,
// braces and square brackets. No keywords and no line state; every other
// character of running text is a token of its own.
class TTeXHighlighter : public TLexer<TTeXHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkBrace = 0,
        tkBracket = 1,
        tkNull = 2,
        tkSpace = 3,
        tkText = 4,
        tkComment = 5,
        tkControlSequence = 6,
        tkMathMode = 7,
        kKindCount,
        tkUnknown = tkText, // a character no scanner claims is running text
    };

    static constexpr TLineState kInitialState = 0;

    static constexpr const char *kLanguageName = "TeX";
    static constexpr const char *kBuiltInFilter = "TeX Files (*.tex)|*.tex";

    TTeXHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *TextAttri;
    THighlighterAttributes *MathmodeAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *ControlSequenceAttri;
    THighlighterAttributes *BracketAttri;
    THighlighterAttributes *BraceAttri;

private:
    friend class TLexer<TTeXHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        // Nothing carries over: whatever state a consumer hands in, the line
        // leaves 0.
        fRange = kInitialState;
        // Running text is one token a character and most of a document, so
        // every one-byte token and the space between words skip the
        // dispatch.
        const unsigned char c = At(fRun);
        if (const unsigned char kind = kOneByteKinds[c]) {
            fTokenKind = kind - 1;
            ++fRun;
        } else if (c == ' ') {
            BlankProc();
        } else {
            Dispatch();
        }
    }

    // For each printable ASCII byte that is a token by itself, its kind plus
    // one; 0 for every other byte.
    static constexpr std::array<unsigned char, 256> kOneByteKinds = [] {
        std::array<unsigned char, 256> kinds{};
        for (unsigned c = '!'; c <= '~'; ++c) {
            switch (c) {
            case '%':
            case '\\': break; // comments and control sequences run on
            case '{':
            case '}': kinds[c] = tkBrace + 1; break;
            case '[':
            case ']': kinds[c] = tkBracket + 1; break;
            case '$': kinds[c] = tkMathMode + 1; break;
            default: kinds[c] = tkText + 1;
            }
        }
        return kinds;
    }();

    void CommentProc();
    void ControlSequenceProc();
};

} // namespace tarvel
