#pragma once
#include "highlight/Lexer.h"

#include <cstdint>
#include <string_view>

namespace tarvel {

class TKeywordTable;

// COBOL in fixed reference format, read by columns: a sequence number area,
// an indicator column that makes a line a comment, a debugging line or the
// continuation of a string, areas A and B, and a tag area after the code
// area. Strings and pseudo-text run on over lines. Columns count characters,
// not bytes.
class TCobolHighlighter : public TLexer<TCobolHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkIdentifier = 1,
        tkAIdentifier = 2,
        tkPreprocessor = 3,
        tkKey = 4,
        tkBoolean = 5,
        tkNull = 6,
        tkNumber = 7,
        tkSpace = 8,
        tkString = 9,
        tkSequence = 10,
        tkIndicator = 11,
        tkTagArea = 12,
        tkDebugLines = 13,
        tkUnknown = 14,
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsUnknown = 0,
        rsQuoteString = 1,
        rsApostString = 2,
        rsPseudoText = 3,
        rsQuoteStringMayBe = 4, // closed exactly at the code end
        rsApostStringMayBe = 5,
    };
    static constexpr TLineState kInitialState = rsUnknown;

    static constexpr const char *kLanguageName = "COBOL";
    static constexpr const char *kBuiltInFilter = "COBOL Files (*.cbl;*.cob)|*.cbl;*.cob";

    // Zero-based character positions: columns 8, 12 and 72.
    static constexpr int kDefaultAreaAStartPos = 7;
    static constexpr int kDefaultAreaBStartPos = 11;
    static constexpr int kDefaultCodeEndPos = 71;

    // The lookup's bound: a word hashing outside 0 to kHashSlots - 1 is an
    // identifier. Letters count 1 to 26 in either case, '-' minus 19.
    static constexpr int kHashSlots = 209;

    TCobolHighlighter();

    int AreaAStartPos() const { return fAreaAStartPos; }
    int AreaBStartPos() const { return fAreaBStartPos; }
    int CodeEndPos() const { return fCodeEndPos; }
    // Each keeps A <= B <= code end; none notifies.
    void SetAreaAStartPos(int value);
    void SetAreaBStartPos(int value);
    void SetCodeEndPos(int value);

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    void StartLine(std::string_view text, TLineIndex index) override;
    void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens) override;

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *AreaAIdentifierAttri;
    THighlighterAttributes *PreprocessorAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *BooleanAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SequenceAttri;
    THighlighterAttributes *IndicatorAttri;
    THighlighterAttributes *TagAreaAttri;
    THighlighterAttributes *DebugLinesAttri;

private:
    friend class TLexer<TCobolHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken();

    // The kit's scanners, keeping the column.
    void LineBreakProc();
    void UnknownProc();
    // A run of blanks takes the line breaks within it too.
    void BlankProc();
    void SequenceIndicatorProc();
    void IndicatorProc();
    void WholeLineProc(int kind);
    void TagAreaProc();
    void ContinuationProc();
    void StringStartProc();
    void PointProc();
    void NumberProc();
    void WordProc();

    void StringBody();
    // Whether a column lies past the code area, in the tag area.
    bool BeyondCodeEnd(std::int64_t column) const { return column > fCodeEndPos; }
    // Moves fRun to end, counting the characters passed.
    void MoveTo(std::size_t end);
    // One character on; false at the line end.
    bool StepChar();
    unsigned char Delimiter() const;

    int fAreaAStartPos = kDefaultAreaAStartPos;
    int fAreaBStartPos = kDefaultAreaBStartPos;
    int fCodeEndPos = kDefaultCodeEndPos;

    // Scan state of the line: the column of fRun and the indicator.
    std::int64_t fColumn = 0;
    unsigned char fIndicator = 0;
    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
