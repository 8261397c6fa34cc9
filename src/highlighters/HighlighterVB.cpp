/*
 * Colours Visual Basic, VBScript and Visual Basic .NET with one scanner that reads the differences
 * from a TVBDialect record: reserved words, file filter, sample, whether "rem" opens a comment,
 * and the kind given to an unknown character. Each highlighter keeps a reference to its dialect
 * and takes its keyword table from the dialect's Keywords function. All three share one byte
 * dispatch. The first byte of a token picks a Proc, which sets fTokenKind and moves fRun past the
 * token. fRange is set once to kInitialState and no scanner here changes it.
 */
#include "highlighters/HighlighterVB.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Digits, the point and either case of E, so "1.0" and "12e3" each stay one number token. A sign
// after the E is not taken, so "1E-5" ends after the E and the minus becomes a symbol.
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9Ee"));

// The template parameter is the dialect object itself, so each kDialect record gets its own
// function and its own static table. That table is built on the first call and kept for the rest
// of the run, and every listed word is reported as tkKey.
template <const TVBDialect &Dialect>
const TKeywordTable &KeywordsOf()
{
    static const TKeywordTable table(false, Dialect.ReservedWords, TVBHighlighter::tkKey);
    return table;
}

// Shared by Visual Basic and Visual Basic .NET. Its lines end in CR LF, and the "@" line shows a
// character that no scanner claims.
constexpr const char *kVisualBasicSample = "' Syntax highlighting\r\n"
                                           "Function PrintNumber\r\n"
                                           "  Dim Number\r\n"
                                           "  Dim X\r\n"
                                           "\r\n"
                                           "  Number = 123456\r\n"
                                           "  Response.Write \"The number is \" & number\r\n"
                                           "\r\n"
                                           "  For I = 0 To Number\r\n"
                                           "    X = X + &h4c\r\n"
                                           "    X = X - &o8\r\n"
                                           "    X = X + 1.0\r\n"
                                           "  Next\r\n"
                                           "\r\n"
                                           "  I = I + @;  ' illegal character\r\n"
                                           "End Function";

} // namespace

// Visual Basic: the word list is all lower case, "rem" opens a comment, and unknown characters
// keep tkUnknown as their kind.
const TVBDialect TVBHighlighter::kDialect = {
    "Visual Basic",
    "Visual Basic Files (*.bas)|*.bas",
    "abs,and,appactivate,array,as,asc,atn,attribute,base,beep,begin,boolean,byte,call,case,cbool,cbyte,ccur,"
    "cdate,cdbl,chdir,chdrive,chr,cint,circle,class,clear,clng,close,command,compare,const,cos,createobject,csng,"
    "cstr,curdir,currency,cvar,cverr,date,dateadd,datediff,datepart,dateserial,datevalue,ddb,deftype,dim,dir,do,"
    "doevents,double,each,else,elseif,empty,end,environ,eof,eqv,erase,err,error,exit,exp,explicit,fileattr,"
    "filecopy,filedatetime,filelen,fix,for,form,format,freefile,function,fv,get,getattr,getobject,gosub,goto,hex,"
    "hour,if,iif,imp,input,instr,int,integer,ipmt,irr,is,isarray,isdate,isempty,iserror,ismissing,isnull,"
    "isnumeric,isobject,kill,lbound,lcase,left,len,let,line,loc,lock,lof,log,long,loop,lset,ltrim,me,mid,minute,"
    "mirr,mkdir,mod,module,month,msgbox,name,new,next,not,nothing,now,nper,npv,object,oct,on,open,option,or,pmt,"
    "ppmt,print,private,property,pset,public,put,pv,qbcolor,raise,randomize,rate,redim,reset,resume,return,rgb,"
    "right,rmdir,rnd,rset,rtrim,second,seek,select,sendkeys,set,setattr,sgn,shell,sin,single,sln,space,spc,sqr,"
    "static,stop,str,strcomp,strconv,string,sub,switch,syd,system,tab,tan,then,time,timer,timeserial,timevalue,"
    "to,trim,typename,ubound,ucase,unlock,until,val,variant,vartype,version,weekday,wend,while,width,with,write,"
    "xor",
    134,
    true,
    TVBHighlighter::tkUnknown,
    kVisualBasicSample,
    &KeywordsOf<TVBHighlighter::kDialect>,
};

// RemComments is false here, so "Rem" goes on to the keyword table, which lists it, and is
// coloured as a reserved word. Unknown characters are reported as tkIdentifier.
const TVBDialect TVBScriptHighlighter::kDialect = {
    "MS VBScript",
    "VBScript Files (*.vbs)|*.vbs",
    "And,As,Boolean,ByRef,Byte,ByVal,Call,Case,Class,Const,Currency,Debug,Dim,Do,Double,Each,Else,ElseIf,Empty,"
    "End,EndIf,Enum,Eqv,Erase,Error,Event,Exit,Explicit,False,For,Function,Get,GoTo,If,Imp,Implements,In,Integer,"
    "Is,Let,Like,Long,Loop,LSet,Me,Mod,New,Next,Not,Nothing,Null,On,Option,Optional,Or,ParamArray,Preserve,"
    "Private,property,Public,RaiseEvent,Randomize,ReDim,Rem,Resume,RSet,Select,Set,Shared,Single,Static,Stop,Sub,"
    "Then,To,True,Type,TypeOf,Until,Variant,Wend,While,With,Xor",
    134,
    false,
    TVBHighlighter::tkIdentifier,
    "' Syntax highlighting\r\n"
    "function printNumber()\r\n"
    "  number = 12345\r\n"
    "  document.write(\"The number is \" + number)\r\n"
    "  for i = 0 to 10\r\n"
    "    x = x + 1.0\r\n"
    "  next\r\n"
    "end function",
    &KeywordsOf<TVBScriptHighlighter::kDialect>,
};

// Same rules and sample as Visual Basic; only the word list and the slot count differ.
const TVBDialect TVBNETHighlighter::kDialect = {
    "Visual Basic.NET",
    "Visual Basic.NET Files (*.vb)|*.vb",
    "addhandler,addressof,alias,and,andalso,as,begin,boolean,byref,byte,byval,call,case,catch,cbool,cbyte,cchar,"
    "cdate,cdbl,cdec,char,cint,class,clng,cobj,const,continue,csbyte,csng,cstr,cuint,culng,cushort,date,decimal,"
    "default,delegate,dim,directcast,do,double,each,else,elseif,end,enum,erase,error,event,exit,explicit,false,"
    "finally,for,friend,function,get,gettype,global,gosub,goto,handles,if,implements,imports,inherits,int,"
    "integer,interface,is,ismissing,isnot,lib,like,long,loop,me,mod,module,mustinherit,mustoverride,mybase,"
    "myclass,namespace,narrowing,new,next,not,nothing,notinheritable,notoverridable,object,on,operator,option,or,"
    "orelse,overloads,overrides,paramarray,partial,private,property,protected,public,raiseevent,readonly,redim,"
    "removehandler,resume,return,sbyte,select,set,shadows,shared,single,static,stop,strict,string,structure,sub,"
    "synclock,then,throw,to,true,try,trycast,typeof,uinteger,until,ushort,using,wend,while,widening,with,"
    "withevents,writeonly,xor",
    170,
    true,
    TVBHighlighter::tkUnknown,
    kVisualBasicSample,
    &KeywordsOf<TVBNETHighlighter::kDialect>,
};

// Each byte in the last string is always a one-byte symbol, so "&h4c" gives "&" and then the word
// "h4c". A byte outside every set here, such as "@", goes to UnknownProc.
TVBHighlighter::TDispatch TVBHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TVBHighlighter::CommentProc>('\'')
        .Set<&TVBHighlighter::StringProc>('"')
        .Set<&TVBHighlighter::DateProc>('#')
        .Set<&TVBHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TVBHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TVBHighlighter::ComparisonProc>("<>")
        .Set<&TVBHighlighter::SymbolProc>("&()*+,-./:;=^{}");
    return d;
}

TVBHighlighter::TVBHighlighter(const TVBDialect &dialect)
    : fDialect(dialect)
{
    // The names given here are the keys that BindKinds and BindDefaults look up below, so renaming
    // an attribute means renaming it in those calls too.
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}});
    // VBScript reports its unknown characters as identifiers.
    if (fDialect.UnknownKind == tkUnknown)
        BindKinds({{tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // Built on the first construction of any dialect and shared by every instance, since the
    // dispatch reads no dialect field.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    // The returned table is a function-local static, so this pointer stays valid for the
    // highlighter's whole life.
    fKeywords = &fDialect.Keywords();
    fRange = kInitialState;
    // Once the dialect's own filter is stored, FilterIsCustom reports false until someone changes
    // it.
    SetDefaultFilter(fDialect.BuiltInFilter);
}

TCharSet TVBHighlighter::IdentifierCharacters() const
{
    // Accented letters belong to words; in UTF-8 that takes every non-ASCII
    // byte, so a word never ends inside a character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

// True once the filter text differs from the dialect's built-in one.
bool TVBHighlighter::FilterIsCustom() const { return DefaultFilter() != fDialect.BuiltInFilter; }

void TVBHighlighter::CommentProc()
{
    fTokenKind = tkComment;
    // Skips the apostrophe and takes the rest of the line whatever it holds, so "' x "y" is one
    // comment token.
    fRun = lex::ToLineBreak(LineView(), fRun + 1);
}

void TVBHighlighter::StringProc()
{
    // No escapes: a doubled quote inside ends the token, and the second
    // quote opens the next. Only an opener of three quotes skips two.
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::None, true).End;
}

void TVBHighlighter::DateProc()
{
    // So "#If DEBUG Then" is one string-coloured token.
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '#', lex::TEscape::None).End;
}

void TVBHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // The first digit is taken without a check, so "123abc" gives the number "123" and then the
    // word "abc".
    fRun = SkipWhile(fRun + 1, kNumberChars);
}

void TVBHighlighter::WordProc()
{
    const TKeywordTable &keywords = *fKeywords;
    const std::string_view line = LineView();
    const std::size_t end = lex::SkipWordChars(line, fRun + 1);
    // end is one past the word, so length counts the first letter: "Rem" gives 3.
    const std::size_t length = end - fRun;
    // OR-ing with 0x20 folds ASCII upper case to lower, so "REM", "Rem" and "rem" all match, while
    // "Remark" fails on length. The token starts at the word, so "rem" itself is coloured as
    // comment along with the rest of the line.
    if (fDialect.RemComments && length == 3 && (At(fRun) | 0x20) == 'r' && (At(fRun + 1) | 0x20) == 'e'
        && (At(fRun + 2) | 0x20) == 'm') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(line, end);
        return;
    }
    // Returns tkKey for a word the dialect lists and the fallback tkIdentifier otherwise.
    fTokenKind = keywords.FindIn(line, fRun, end, tkIdentifier);
    fRun = end;
}

void TVBHighlighter::ComparisonProc()
{
    fTokenKind = tkSymbol;
    fRun = lex::ScanComparison(LineView(), fRun);
}

void TVBHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    // Always a single byte, so "()" becomes two symbol tokens.
    ++fRun;
}

void TVBHighlighter::UnknownProc()
{
    // tkUnknown for Visual Basic and .NET, which the constructor colours with the Identifier
    // attribute; tkIdentifier for VBScript.
    fTokenKind = fDialect.UnknownKind;
    fRun = lex::SkipUnknownChar(LineView(), fRun);
}

} // namespace tarvel
