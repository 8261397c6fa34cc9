#pragma once
#include "highlight/Lexer.h"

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
        // its characters and the space between words skip the dispatch.
        const unsigned char c = At(fRun);
        if (kPlainText.Contains(c)) {
            fTokenKind = tkText;
            ++fRun;
        } else if (c == ' ') {
            BlankProc();
        } else {
            Dispatch();
        }
    }

    // Printable ASCII that no scanner claims.
    static constexpr TCharTable kPlainText{TCharSet::Range('!', '~') - TCharSet::FromPattern("$%[\\]{}")};

    void CommentProc();
    void MathModeProc();
    void BraceProc();
    void BracketProc();
    void ControlSequenceProc();
};

} // namespace tarvel
