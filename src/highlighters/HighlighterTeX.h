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
        Dispatch();
    }

    void CommentProc();
    void MathModeProc();
    void BraceProc();
    void BracketProc();
    void ControlSequenceProc();
};

} // namespace tarvel
