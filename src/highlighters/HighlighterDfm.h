#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

// Form definition files in their text form: nested object ... end blocks of
// property assignments with numbers, quoted strings, character codes,
// hexadecimal data and brace comments that may run over lines.
class TDfmHighlighter : public TLexer<TDfmHighlighter> {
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

    // Values of LineState().
    enum TRangeState : int {
        rsComment = 1,
        rsUnknown = 2, // nothing open
    };
    static constexpr TLineState kInitialState = rsUnknown;

    static constexpr const char *kLanguageName = "Borland Forms";
    static constexpr const char *kBuiltInFilter = "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm";

    TDfmHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TDfmHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        if (fRange == rsComment) {
            if (At(fRun) == 0)
                LineBreakProc();
            else
                CommentBody(fRun);
            return;
        }
        Dispatch();
    }

    void CharCodeProc();
    void HexProc();
    void StringProc();
    void NumberProc();
    void WordProc();
    void BraceOpenProc();
    void BraceCloseProc();
    void SymbolProc();

    // From pos to the closing brace or the line's end; the token always
    // takes at least one byte.
    void CommentBody(std::size_t pos);
};

} // namespace tarvel
