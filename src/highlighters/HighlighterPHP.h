#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

class TKeywordTable;

// PHP script text, the whole file as code: reserved words in any case,
// variables, three comment forms, and strings in quotes or apostrophes that
// span lines; inside a quoted string the interpolated variables, with their
// indexes, properties and brace forms, are variable tokens.
class TPHPHighlighter : public TLexer<TPHPHighlighter> {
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
        tkUnknown = 8, // shown as an identifier
        tkVariable = 9,
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsNormal = 0,
        rsApostropheString = 1,
        rsQuoteString = 2,
        rsComment = 3,
        // Inside a quoted string with a variable at the scan position; only
        // ever between two tokens of one line.
        rsStringVariable = 4,
    };
    static constexpr TLineState kInitialState = rsNormal;

    static constexpr const char *kLanguageName = "PHP";
    static constexpr const char *kBuiltInFilter = "PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc";

    static constexpr std::string_view kReservedWords =
        "and,array,break,case,cfunction,class,const,continue,default,die,do,double,echo,else,elseif,empty,"
        "endfor,endif,endswitch,endwhile,eval,exit,extends,false,__FILE__,float,for,foreach,function,global,"
        "highlight_file,highlight_string,if,include,int,integer,isset,__LINE__,list,new,object,old_function,or,"
        "print,real,require,return,show_source,static,string,switch,true,unset,var,while,xor";

    TPHPHighlighter();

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
    THighlighterAttributes *VariableAttri;

private:
    friend class TLexer<TPHPHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        switch (fRange) {
        case rsApostropheString:
        case rsQuoteString: StringProc(); break;
        case rsComment: CommentProc(); break;
        case rsStringVariable: StringVariableProc(); break;
        default:
            fRange = rsNormal;
            Dispatch();
        }
    }

    void QuoteProc();
    void ApostropheProc();
    void HashCommentProc();
    void VariableProc();
    void SlashProc();
    void NumberProc();
    void WordProc();
    void SymbolProc();
    void EqualsAfterProc(); // ! % * ^
    void AmpersandProc();
    void PlusProc();
    void MinusProc();
    void LowerProc();
    void EqualsProc();
    void GreaterProc();
    void BarProc();
    void StringProc();
    void CommentProc();
    void StringVariableProc();

    void StringBody(std::size_t pos);
    // An odd run of backslashes stands right before pos (within the line).
    bool EscapedAt(std::size_t pos) const;
    // Extends a plain variable that ends at pos over indexes and properties.
    std::size_t VariableTail(std::size_t pos) const;

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
