#pragma once
#include "highlight/HighlighterBase.h"

#include <array>

namespace tarvel {

// C and C++ source: case-sensitive keywords, a number scanner that tells the
// literal forms apart and flags malformed ones, preprocessor lines that go on
// after a trailing backslash or around a comment, and continued strings.
class TCppHighlighter : public TCustomHighlighter {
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
    };

    // Line states, as stored per line.
    enum RangeState : int {
        rsNeutral = 0,
        rsBlockComment = 1,
        rsDirectiveComment = 7, // a /* comment opened inside a preprocessor line
        rsContinuedString = 10,
        rsContinuedDirective = 11,
    };

    static constexpr const char *kLanguageName = "C/C++";
    static constexpr const char *kBuiltInFilter = "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp";

    TCppHighlighter();

    THighlighterAttributes *DefaultAttribute(int kind) const override;
    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    int Capabilities() const override;
    std::string LanguageName() const override { return kLanguageName; }

    bool AtLineEnd() const override { return fTokenKind == tkNull; }
    TLineState LineState() const override { return fRange; }
    THighlighterAttributes *TokenAttribute() const override;
    int TokenKind() const override { return fTokenKind; }
    void NextToken() override;
    void StartLine(std::string_view text, int index) override;
    void SetLineState(TLineState value) override { fRange = static_cast<int>(value); }
    void ResetLineState() override { fRange = rsNeutral; }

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
    using ScanProc = void (TCppHighlighter::*)();
    struct DispatchTable;
    static const DispatchTable &Dispatch();

    static bool IsLineEnd(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }
    bool TokenHolds(std::size_t end, char letter) const;

    // Scanners selected by the character at the scan position.
    void NullProc();
    void SpaceProc();
    void LFProc();
    void CRProc();
    void StringProc();
    void CharProc();
    void DirectiveProc();
    void SlashProc();
    void NumberProc();
    void PointProc();
    void IdentProc();
    void IllegalProc();
    void UnicodeProc();
    void SymbolProc();
    void OperatorProc();

    // Constructs that the line state keeps open.
    void LineBreakProc();
    void BlockCommentProc();
    void StringContinuationProc();
    void DirectiveContinuationProc();
    void ScanDirectiveBody();
    void ScanStringBody();

    std::array<THighlighterAttributes *, tkOctal + 1> fKindAttributes{}; // by token kind
    int fTokenKind = tkNull;
    int fRange = rsNeutral;
    // Set when a preprocessor token stopped before "/*", so the comment that
    // follows starts past its opener instead of looking for "*/" inside it.
    bool fCommentOpenerPending = false;
};

} // namespace tarvel
