#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

class TKeywordTable;

// C# source: block and line comments, preprocessor lines from any `#` to the
// line's end (continued by a trailing backslash, with comments inside),
// strings continued by a trailing backslash, character literals, numbers, the
// C# operators and case-sensitive reserved words.
class TCSHighlighter : public TLexer<TCSHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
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
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsNeutral = 0,
        rsBlockComment = 1,
        rsContinuedDirective = 6,
        rsDirectiveComment = 7, // a /* comment opened inside a preprocessor line
        rsContinuedString = 10,
    };
    static constexpr TLineState kInitialState = rsNeutral;

    static constexpr const char *kLanguageName = "C#";
    static constexpr const char *kBuiltInFilter = "C# Files (*.cs)|*.cs";
    static constexpr const char *kReservedWords =
        "abstract,as,base,bool,break,byte,case,catch,char,checked,class,const,continue,decimal,default,"
        "delegate,do,double,else,enum,event,explicit,extern,false,finally,fixed,float,for,foreach,goto,if,"
        "implicit,in,int,interface,internal,is,lock,long,namespace,new,null,object,operator,out,override,"
        "params,partial,private,protected,public,readonly,ref,return,sbyte,sealed,sizeof,stackalloc,static,"
        "string,struct,switch,this,throw,true,try,typeof,uint,ulong,unchecked,unsafe,ushort,using,virtual,"
        "void,while";

    TCSHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    int Capabilities() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *AsmAttri;
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *InvalidAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *DirecAttri;

private:
    friend class TLexer<TCSHighlighter>;
    // Within a line only: a preprocessor token stopped before "/*", so the
    // comment token that follows starts past its opener. Never the state at
    // a line's end.
    static constexpr TLineState rsDirectiveCommentOpener = 0x100 | rsDirectiveComment;
    static TDispatch BuildDispatch();

    void ScanToken();

    void StringProc();
    void CharProc();
    void DirectiveProc();
    void SlashProc();
    void NumberProc();
    void WordProc();
    void IllegalProc();
    void SymbolProc();
    void OperatorProc();
    void PointProc();

    void BlockCommentProc();
    void StringContinuationProc();
    void DirectiveContinuationProc();
    void ScanDirectiveBody(std::size_t pos);

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
