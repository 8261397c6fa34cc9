#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

class TKeywordTable;

// Java source: block comments and documentation comments over several lines,
// case-sensitive reserved words, identifiers with `$` and non-ASCII letters,
// numbers, string and character literals with backslash escapes, the Java
// operators, and invalid symbols for `#`, `@` and characters Java lacks.
class TJavaHighlighter : public TLexer<TJavaHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkDocument = 1,
        tkIdentifier = 2,
        tkInvalid = 3,
        tkKey = 4,
        tkNull = 5, // end of line
        tkNumber = 6,
        tkSpace = 7,
        tkString = 8,
        tkSymbol = 9,
        tkUnknown = 10, // shown as an invalid symbol
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsComment = 1,
        rsDocument = 2,
        rsNeutral = 3,
    };
    static constexpr TLineState kInitialState = rsNeutral;

    static constexpr const char *kLanguageName = "Java";
    static constexpr const char *kBuiltInFilter = "Java Files (*.java)|*.java";
    static constexpr const char *kReservedWords =
        "abstract,assert,boolean,break,byte,case,catch,char,class,const,continue,default,do,double,else,"
        "extends,false,final,finally,float,for,goto,if,implements,import,instanceof,int,interface,long,"
        "native,new,null,package,private,protected,public,return,short,static,strictfp,super,switch,"
        "synchronized,this,throw,throws,transient,true,try,void,volatile,while";

    TJavaHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DocumentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *InvalidAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TJavaHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken();

    void CommentContinuedProc();
    void SlashProc();
    void StringProc();
    void CharProc();
    void InvalidProc();
    void WordProc();
    void NumberProc();
    void PointProc();
    void SymbolProc();
    void AssignOperatorProc();
    void DoubledOperatorProc();
    void LowerProc();
    void GreaterProc();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
