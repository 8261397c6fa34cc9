#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

// Initialisation files of sections, keys and values. No line state: a
// section, a key or a comment is told only from the first column.
class TIniHighlighter : public TLexer<TIniHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkText = 1,
        tkSection = 2,
        tkKey = 3,
        tkNull = 4,
        tkNumber = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9, // shown as text; no scanner produces it
        kKindCount,
    };
    static constexpr TLineState kInitialState = 0;
    static constexpr bool kLinesStandAlone = true;

    static constexpr const char *kLanguageName = "INI";
    static constexpr const char *kBuiltInFilter = "INI Files (*.ini)|*.ini";

    TIniHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *TextAttri;
    THighlighterAttributes *SectionAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TIniHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        fRange = kInitialState; // nothing carries over from line to line
        Dispatch();
    }

    void SectionProc();
    void CommentProc();
    void EqualProc();
    void KeyProc();
    void TextProc();
    void NumberProc();
    void StringProc();
};

} // namespace tarvel
