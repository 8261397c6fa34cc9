#pragma once
#include "highlight/HighlighterBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Comment forms, stored as a bit set (bit 0 to bit 5).
enum TCommentStyle : unsigned {
    csAnsiStyle = 1u << 0, // (* ... *)
    csPasStyle = 1u << 1,  // { ... }
    csCStyle = 1u << 2,    // /* ... */
    csAsmStyle = 1u << 3,  // ; to the end of the line
    csBasStyle = 1u << 4,  // ; to the end of the line
    csCPPStyle = 1u << 5,  // // to the end of the line
};
using TCommentStyles = unsigned;

enum TStringDelim { sdSingleQuote, sdDoubleQuote };

// A lexer configured by properties rather than by a language: comment forms,
// string delimiter, preprocessor lines and a keyword list. Serves plain text.
class TGeneralHighlighter : public TCustomHighlighter {
public:
    enum TokenKindValue : int {
        tkComment,
        tkIdentifier,
        tkKey,
        tkNull,
        tkNumber,
        tkPreprocessor,
        tkSpace,
        tkString,
        tkSymbol,
        tkUnknown,
    };
    enum RangeState : std::uint8_t {
        rsNone,        // never produced by the scanners
        rsAnsiComment, // inside (* *)
        rsPasComment,  // inside { }
        rsCComment,    // inside /* */
        rsNormal,
    };

    TGeneralHighlighter();

    THighlighterAttributes *CommentAttri() const { return fCommentAttri; }
    THighlighterAttributes *IdentifierAttri() const { return fIdentifierAttri; }
    THighlighterAttributes *KeyAttri() const { return fKeyAttri; }
    THighlighterAttributes *NumberAttri() const { return fNumberAttri; }
    THighlighterAttributes *PreprocessorAttri() const { return fPreprocessorAttri; }
    THighlighterAttributes *SpaceAttri() const { return fSpaceAttri; }
    THighlighterAttributes *StringAttri() const { return fStringAttri; }
    THighlighterAttributes *SymbolAttri() const { return fSymbolAttri; }

    TCommentStyles Comments() const { return fComments; }
    void SetComments(TCommentStyles value);
    bool DetectPreprocessor() const { return fDetectPreprocessor; }
    void SetDetectPreprocessor(bool value);
    TStringDelim StringDelim() const { return fStringDelim; }
    void SetStringDelim(TStringDelim value);

    // UTF-8. Any non-ASCII character in the string makes every byte from 128
    // up an identifier byte: a UTF-8 sequence cannot be split by byte.
    std::string IdentifierChars() const;
    void SetIdentifierChars(std::string_view chars);

    // Upper-cased, sorted, each word once.
    const std::vector<std::string> &KeyWords() const { return fKeyWords; }
    void SetKeyWords(std::vector<std::string> words);

    THighlighterAttributes *DefaultAttribute(int kind) const override;
    TCharSet IdentifierCharacters() const override { return fIdentChars; }
    std::string LanguageName() const override { return "General"; }

    bool AtLineEnd() const override { return fTokenId == tkNull; }
    TLineState LineState() const override { return fRange; }
    THighlighterAttributes *TokenAttribute() const override;
    int TokenKind() const override { return fTokenId; }
    bool IsKeyword(std::string_view word) const override;
    void NextToken() override;
    void SetLineState(TLineState value) override { fRange = static_cast<std::uint8_t>(value); }
    void ResetLineState() override { fRange = rsNormal; }

private:
    using ScanProc = void (TGeneralHighlighter::*)();

    void MakeMethodTables();
    bool IsKeywordAscii(std::string_view word) const;
    bool AtLineBreak(std::size_t pos) const;
    void ScanToLineEnd();
    void ScanCommentBody(char closeFirst, char closeSecond);

    void NullProc();
    void SpaceProc();
    void LFProc();
    void CRProc();
    void HashProc();
    void HexProc();
    void RoundOpenProc();
    void SlashProc();
    void NumberProc();
    void SemiColonProc();
    void IdentProc();
    void BraceOpenProc();
    void StringProc();
    void UnknownProc();

    THighlighterAttributes *fCommentAttri = nullptr;
    THighlighterAttributes *fIdentifierAttri = nullptr;
    THighlighterAttributes *fKeyAttri = nullptr;
    THighlighterAttributes *fNumberAttri = nullptr;
    THighlighterAttributes *fPreprocessorAttri = nullptr;
    THighlighterAttributes *fSpaceAttri = nullptr;
    THighlighterAttributes *fStringAttri = nullptr;
    THighlighterAttributes *fSymbolAttri = nullptr;

    std::array<ScanProc, 256> fProcTable{};
    std::array<THighlighterAttributes *, tkUnknown + 1> fKindAttributes{}; // by token kind
    TCommentStyles fComments = 0;
    bool fDetectPreprocessor = false;
    TStringDelim fStringDelim = sdSingleQuote;
    char fDelimChar = '\'';
    TCharSet fIdentChars;
    std::vector<char32_t> fIdentCharsNonAscii; // sorted; only to give IdentifierChars back
    std::vector<std::string> fKeyWords;
    std::uint8_t fRange = rsNormal;
    TokenKindValue fTokenId = tkNull;
};

} // namespace tarvel
