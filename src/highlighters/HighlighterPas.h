#pragma once
#include "highlight/Lexer.h"

#include <array>
#include <string>
#include <vector>

namespace tarvel {

class TKeywordTable;

enum TDelphiVersion : int {
    dvDelphi1,
    dvDelphi2,
    dvDelphi3,
    dvDelphi4,
    dvDelphi5,
    dvDelphi6,
    dvDelphi7,
    dvDelphi8,
    dvDelphi2005,
};

// Object Pascal. Some words are keywords only in context (a property
// declaration, an exports clause, a package source, a language version), and
// an asm block switches the scanner to assembler until its end.
class TPasHighlighter : public TLexer<TPasHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkAsm = 0,
        tkComment = 1,
        tkIdentifier = 2,
        tkKey = 3,
        tkNull = 4,
        tkNumber = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9,
        tkFloat = 10,
        tkHex = 11,
        tkDirective = 12,
        tkChar = 13,
        kKindCount,
    };

    // Values of LineState(); stored per line by the consumers, so fixed.
    enum TRangeState : int {
        rsAnsiComment = 1,
        rsAnsiCommentAsm = 2,
        rsAsm = 3,
        rsBraceComment = 4,
        rsBraceCommentAsm = 5,
        rsProperty = 6,
        rsExports = 7,
        rsDirective = 8,
        rsDirectiveAsm = 9,
        rsNeutral = 10,
    };
    static constexpr TLineState kInitialState = rsNeutral;

    TPasHighlighter();

    THighlighterAttributes *AsmAttri;
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DirectiveAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *FloatAttri;
    THighlighterAttributes *HexAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *CharAttri;
    THighlighterAttributes *SymbolAttri;

    TDelphiVersion DelphiVersion() const { return fDelphiVersion; }
    void SetDelphiVersion(TDelphiVersion value);
    bool PackageSource() const { return fPackageSource; }
    void SetPackageSource(bool value);

    static std::string ClassLanguageName();
    static std::string BuiltInFilter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    int Capabilities() const override;
    std::string LanguageName() const override;

    // The user settings are the language versions, oldest first.
    bool ApplyUserSettings(int index) override;
    void ListUserSettings(std::vector<std::string> &list) const override;

private:
    friend class TLexer<TPasHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken();
    int ReportedKind() const;

    void CharProc();
    void HexProc();
    void StringProc();
    void RoundOpenProc();
    void PointProc();
    void SlashProc();
    void NumberProc();
    void ColonOrGreaterProc();
    void LowerProc();
    void AddressProc();
    void SemicolonProc();
    void AnsiCommentProc();
    void BraceOpenProc();
    void BraceCommentProc();
    void IdentProc();
    void SymbolProc();

    TDelphiVersion fDelphiVersion = dvDelphi2005;
    bool fPackageSource = true;
    // The "asm" keyword itself is a keyword, not assembler.
    bool fAsmStart = false;
    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
