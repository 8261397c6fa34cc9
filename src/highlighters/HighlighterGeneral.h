#pragma once
#include "highlight/Lexer.h"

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
class TGeneralHighlighter : public TLexer<TGeneralHighlighter> {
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
        kKindCount,
    };
    enum RangeState : std::uint8_t {
        rsNone,        // never produced by the scanners
        rsAnsiComment, // inside (* *)
        rsPasComment,  // inside { }
        rsCComment,    // inside /* */
        rsNormal,
    };
    static constexpr TLineState kInitialState = rsNormal;

    TGeneralHighlighter();

    // Published attributes, owned by the attribute list.
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *PreprocessorAttri;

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

    TCharSet IdentifierCharacters() const override { return fIdentChars; }
    std::string LanguageName() const override { return "General"; }
    bool IsKeyword(std::string_view word) const override;

private:
    friend class TLexer<TGeneralHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken();
    bool IsKeywordAscii(std::string_view word) const;
    void ScanCommentBody(std::string_view closer);

    void QuoteProc();
    void HashProc();
    void HexProc();
    void RoundOpenProc();
    void SlashProc();
    void NumberProc();
    void SemiColonProc();
    void IdentProc();
    void BraceOpenProc();

    TCommentStyles fComments = 0;
    bool fDetectPreprocessor = false;
    TStringDelim fStringDelim = sdSingleQuote;
    unsigned char fDelimChar = '\'';
    TCharSet fIdentChars;
    std::vector<char32_t> fIdentCharsNonAscii; // sorted; only to give IdentifierChars back
    std::vector<std::string> fKeyWords;
};

} // namespace tarvel
