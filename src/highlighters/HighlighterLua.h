#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

class TKeywordTable;

// Lua scripts: line comments, strings in quotes or apostrophes (a double
// quoted one continued by a trailing backslash), numbers, operators, the
// reserved words and the standard library's names, all case-sensitive.
class TLuaHighlighter : public TLexer<TLuaHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkFunction = 1,
        tkIdentifier = 2,
        tkKey = 3,
        tkNull = 4,
        tkNumber = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9,
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsNormal = 0,
        rsContinuedString = 4,
    };
    static constexpr TLineState kInitialState = rsNormal;

    static constexpr const char *kLanguageName = "Lua";
    static constexpr const char *kBuiltInFilter = "Lua Scripts (*.lua)|*.lua";

    // The word lists; every word's hash (upper-case letters 1 to 26, lower
    // case 2 to 27, anything else 0) stays below kHashSlots, so no listed
    // word is cut off by the lookup's bound.
    static constexpr std::string_view kReservedWords =
        "and,break,do,else,elseif,end,for,function,if,in,local,nil,not,or,repeat,return,then,until,while";
    static constexpr std::string_view kLibraryNames =
        "abs,acos,_ALERT,appendto,ascii,asin,assert,atan,atan2,call,ceil,clock,closefile,collectgarbage,"
        "copytagmethods,cos,date,debug,deg,dofile,dostring,error,_ERRORMESSAGE,execute,exit,exp,floor,flush,"
        "foreach,foreachi,foreachvar,format,frexp,gcinfo,getargs,getenv,getglobal,getinfo,getlocal,getn,"
        "gettagmethod,globals,gsub,_INPUT,ldexp,log,log10,max,min,mod,newtag,next,nextvar,openfile,_OUTPUT,PI,"
        "print,rad,random,randomseed,rawget,rawgetglobal,rawgettable,rawset,rawsetglobal,rawsettable,read,"
        "readfrom,remove,rename,seek,setcallhook,setglobal,setlinehook,setlocal,setlocale,settag,settagmethod,"
        "sin,sort,sqrt,_STDERR,_STDIN,_STDOUT,strbyte,strchar,strfind,strlen,strlower,strrep,strsub,strupper,"
        "tag,tan,tinsert,tmpname,tonumber,tostring,tremove,type,_VERSION,write,writeto";
    static constexpr int kHashSlots = 186;

    TLuaHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *FunctionAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TLuaHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        if (fRange == rsContinuedString) {
            ContinuedProc();
            return;
        }
        fRange = rsNormal;
        Dispatch();
    }

    // A run of blanks takes the line breaks within it too.
    void BlankProc();
    void MinusProc();
    void DotProc();
    void NumberProc();
    void WordProc();
    void QuoteProc();
    void ApostropheProc();
    void ContinuedProc();
    void SymbolProc();
    void EqualsAfterProc();
    void AmpersandProc();
    void PlusProc();
    void ColonProc();
    void LowerProc();
    void GreaterProc();
    void BarProc();

    void StringBody(std::size_t pos);
    // The operator, taken twice when doubled and with '=' after it.
    void ShiftOperator(unsigned char op);

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
