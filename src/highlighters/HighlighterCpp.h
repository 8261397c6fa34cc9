#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

class TKeywordTable;

// C and C++ source: case-sensitive keywords, a number scanner that tells the
// literal forms apart and flags malformed ones, preprocessor lines that go on
// after a trailing backslash or around a comment, and continued strings.
class TCppHighlighter : public TLexer<TCppHighlighter> {
public:
    // Token kinds, as TokenKind() reports them.
    enum TokenKindValue : int {
        tkAsm = 0, // registered for its attribute only; no token has it
        tkComment = 1,
        tkDirective = 2,
        tkIdentifier = 3,
        tkKey = 4,
        tkNull = 5, // end of line
        tkNumber = 6,
        tkSpace = 7,
        tkString = 8,
        tkSymbol = 9,
        tkUnknown = 10, // illegal
        tkChar = 11,
        tkFloat = 12,
        tkHex = 13,
        tkOctal = 14,
        kKindCount,
    };

    // Line states, as stored per line.
    enum RangeState : int {
        rsNeutral = 0,
        rsBlockComment = 1,
        rsDirectiveComment = 7, // a /* comment opened inside a preprocessor line
        rsContinuedString = 10,
        rsContinuedDirective = 11,
    };
    static constexpr TLineState kInitialState = rsNeutral;

    static constexpr const char *kLanguageName = "C/C++";
    static constexpr const char *kBuiltInFilter = "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp";

    TCppHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    int Capabilities() const override;
    std::string LanguageName() const override { return kLanguageName; }

    // Published attributes, owned by the attribute list.
    THighlighterAttributes *AsmAttri;
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *InvalidAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *CharAttri;
    THighlighterAttributes *FloatAttri;
    THighlighterAttributes *HexAttri;
    THighlighterAttributes *OctalAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *DirecAttri;

private:
    friend class TLexer<TCppHighlighter>;
    // Within a line only: a preprocessor token stopped before "/*", so the
    // comment token that follows starts past its opener instead of looking
    // for "*/" inside it. Never the state at a line's end.
    static constexpr TLineState rsDirectiveCommentOpener = 0x100 | rsDirectiveComment;
    static constexpr bool kScansByPosition = true;
    static TScanDispatch BuildDispatch();

    void ScanToken();
    bool TokenHolds(std::size_t end, char letter) const;

    // Scanners selected by the character at the scan position.
    void StringProc();
    void CharProc();
    void DirectiveProc();
    void SlashProc();
    void NumberProc();
    void PointProc();
    TScan IdentScan(std::size_t pos) const;
    TScan OperatorScan(std::size_t pos) const;

    // Constructs that the line state keeps open.
    void BlockCommentProc();
    void StringContinuationProc();
    void DirectiveContinuationProc();
    void ScanDirectiveBody();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
