#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

class TKeywordTable;

// MS-DOS and Windows command scripts: rem and "::" comments, command words in
// any letter case, %variables% and numbers. No strings and no line state.
class TBatHighlighter : public TLexer<TBatHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,
        tkNumber = 4,
        tkSpace = 5,
        tkUnknown = 6,
        tkVariable = 7,
        kKindCount,
    };
    static constexpr TLineState kInitialState = 0;
    static constexpr bool kLinesStandAlone = true;

    static constexpr const char *kLanguageName = "MS-DOS Batch";
    static constexpr const char *kBuiltInFilter = "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd";

    TBatHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *VariableAttri;

private:
    friend class TLexer<TBatHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        fRange = kInitialState; // nothing carries over from line to line
        Dispatch();
    }

    void VariableProc();
    void NumberProc();
    void ColonProc();
    void RemProc();
    void WordProc();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
