#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

// CORBA interface definitions: data-type words apart from other reserved
// words, both in exact case; words of letters and '_' only, so a digit
// starts a number; the include and pragma lines marked as preprocessor.
class TIdlHighlighter : public TLexer<TIdlHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkDatatype = 1,
        tkIdentifier = 2,
        tkKey = 3,
        tkNull = 4,
        tkNumber = 5,
        tkPreprocessor = 6,
        tkSpace = 7,
        tkString = 8,
        tkSymbol = 9,
        tkUnknown = 10,
        kKindCount,
    };

    // Values of LineState(). A string holds its state only while its token
    // is current: the next token of the line clears it, so no string
    // reaches the next line.
    enum TRangeState : int {
        rsNormal = 0,
        rsBlockComment = 1,
        rsString = 2,
        rsChar = 3,
    };
    static constexpr TLineState kInitialState = rsNormal;
    // A run of blanks takes the line breaks within it too; a line break
    // that starts a token is one of its own.
    static constexpr TCharSet kBlanks = TCharSet::Range(1, 32);

    static constexpr const char *kLanguageName = "CORBA IDL";
    static constexpr const char *kBuiltInFilter = "CORBA IDL Files (*.idl)|*.idl";

    // Exact case. Every word's hash (upper-case letters 1 to 26, lower case
    // 2 to 27, '_' 0) stays below kHashSlots.
    static constexpr std::string_view kDatatypes =
        "any,boolean,char,double,fixed,float,long,octet,short,string,void,wchar,wstring";
    static constexpr std::string_view kReservedWords =
        "FALSE,Object,TRUE,ValueBase,abstract,attribute,case,const,context,custom,default,enum,exception,"
        "factory,in,inout,interface,local,module,native,oneway,out,private,public,raises,readonly,sequence,"
        "struct,supports,switch,truncatable,typedef,union,unsigned,valuetype";
    static constexpr int kHashSlots = 153;

    TIdlHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DatatypeAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *PreprocessorAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TIdlHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        if (fRange == rsBlockComment) {
            BlockCommentProc();
            return;
        }
        fRange = rsNormal;
        Dispatch();
    }

    void QuoteProc();
    void ApostropheProc();
    void PreprocessorProc();
    void SlashProc();
    void NumberProc();
    void WordProc();
    void BlockCommentProc();

    void StringBody(unsigned char delim, lex::TEscape escape, TRangeState open);

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
