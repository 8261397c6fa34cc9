#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

class TKeywordTable;

// Python source: keywords and built-in names, double-underscore system names,
// triple-quoted strings over several lines, strings continued by a trailing
// backslash, five kinds of numbers, and syntax errors for malformed numbers
// and characters Python does not allow.
class TPythonHighlighter : public TLexer<TPythonHighlighter> {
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
        tkNonKeyword = 8,
        tkTripleQuotedString = 9,
        tkSystemDefined = 10,
        tkHex = 11,
        tkOct = 12,
        tkFloat = 13,
        tkUnknown = 14, // syntax error
        kKindCount,
    };

    // Values of LineState(). A string continued onto the next line keeps its
    // quote in the state, so a line rescanned on its own closes it right.
    enum TRangeState : int {
        rsNormal = 2,
        rsTripleApostrophe = 3,
        rsTripleQuote = 4,
        rsContinuedApostrophe = 5,
        rsContinuedQuote = 6,
    };
    static constexpr TLineState kInitialState = rsNormal;

    static constexpr const char *kLanguageName = "Python";
    static constexpr const char *kBuiltInFilter = "Python Files (*.py)|*.py";

    TPythonHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NonKeyAttri;
    THighlighterAttributes *SystemAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *HexAttri;
    THighlighterAttributes *OctalAttri;
    THighlighterAttributes *FloatAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *DocStringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *ErrorAttri;

private:
    friend class TLexer<TPythonHighlighter>;
    static constexpr bool kScansByPosition = true;
    static TScanDispatch BuildDispatch();

    void ScanToken();

    TScan CommentScan(std::size_t pos) const;
    TScan LowerScan(std::size_t pos) const;
    TScan GreaterScan(std::size_t pos) const;
    TScan WordScan(std::size_t pos) const;
    void StringProc();
    void RawPrefixProc();
    void UnicodePrefixProc();
    void WordProc();
    TScan NumberScan(std::size_t pos) const;

    void QuotedString(std::size_t quotePos);
    void TripleBody(std::size_t pos, unsigned char quote);
    void ContinuedProc();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
