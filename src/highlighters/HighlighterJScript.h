#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

class TKeywordTable;

// JavaScript: comments (block comments span lines), strings in quotes or
// apostrophes that end with their line, numbers, operators, and three classes
// of words in exact case: reserved words, the names of built-in and browser
// objects, and the browser's event handlers. No regular expression literals.
class TJScriptHighlighter : public TLexer<TJScriptHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,
        tkNumber = 4,
        tkSpace = 5,
        tkString = 6,
        tkSymbol = 7,
        tkUnknown = 8, // shown as an identifier
        tkNonReservedKey = 9,
        tkEvent = 10,
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsNormal = 0,
        rsComment = 1,
    };
    static constexpr TLineState kInitialState = rsNormal;

    static constexpr const char *kLanguageName = "JavaScript";
    static constexpr const char *kBuiltInFilter = "Javascript Files (*.js)|*.js";

    TJScriptHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NonReservedKeyAttri;
    THighlighterAttributes *EventAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TJScriptHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        if (fRange == rsComment)
            CommentProc();
        else
            Dispatch();
    }

    void CommentProc();
    void SlashProc();
    void StringProc();
    void NumberProc();
    void WordProc();
    void SymbolProc();
    void EqualsAfterProc(); // % and *
    void AmpersandProc();
    void PlusProc();
    void MinusProc();
    void DotProc();
    void BarProc();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
