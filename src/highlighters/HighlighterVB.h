#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

class TKeywordTable;

// What sets one member of the Visual Basic family apart from the others.
struct TVBDialect {
    const char *LanguageName;
    const char *BuiltInFilter;
    std::string_view ReservedWords; // compared in any letter case
    int HashSlots;                  // every listed word hashes below it
    bool RemComments;               // "rem" opens a comment to the line end
    int UnknownKind;                // what a character no scanner knows is
    const char *SampleSource;
    const TKeywordTable &(*Keywords)(); // built once from ReservedWords
};

// Visual Basic and its kin: apostrophe comments, strings in double quotes,
// date literals between '#', numbers, a few operators and reserved words in
// any letter case. Nothing continues to the next line.
class TVBHighlighter : public TLexer<TVBHighlighter> {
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
        tkUnknown = 8,
        kKindCount,
    };
    static constexpr TLineState kInitialState = 0;

    static const TVBDialect kDialect;

    TVBHighlighter() : TVBHighlighter(kDialect) {}

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override { return fDialect.SampleSource; }
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return fDialect.LanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

protected:
    explicit TVBHighlighter(const TVBDialect &dialect);

private:
    friend class TLexer<TVBHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken() { Dispatch(); }

    void CommentProc();
    void StringProc();
    void DateProc();
    void NumberProc();
    void WordProc();
    void ComparisonProc();
    void SymbolProc();
    // Every character outside the table, in the dialect's kind.
    void UnknownProc();

    const TVBDialect &fDialect;
    const TKeywordTable *fKeywords = nullptr;
};

// VBScript: its own words; "Rem" is one of them, not a comment, and a
// character no scanner knows is an identifier.
class TVBScriptHighlighter : public TVBHighlighter {
public:
    static const TVBDialect kDialect;
    TVBScriptHighlighter() : TVBHighlighter(kDialect) {}
};

// Visual Basic .NET: its own words, in a larger table.
class TVBNETHighlighter : public TVBHighlighter {
public:
    static const TVBDialect kDialect;
    TVBNETHighlighter() : TVBHighlighter(kDialect) {}
};

} // namespace tarvel
