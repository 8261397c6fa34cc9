#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

class TKeywordTable;

// Foxpro programs: comment lines starting with '*', "&&" comments, strings
// in quotes, apostrophes or braces (date constants), the dotted logical
// operators such as .AND. and .T., and one list of reserved words in any
// letter case. No line state.
class TFoxproHighlighter : public TLexer<TFoxproHighlighter> {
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

    static constexpr TLineState kInitialState = 0;
    static constexpr bool kLinesStandAlone = true;

    static constexpr const char *kLanguageName = "Foxpro";
    static constexpr const char *kBuiltInFilter = "Foxpro Files (*.prg)|*.prg";

    // Several abbreviations of longer commands are words of their own. Every
    // word's hash (letters 1 to 26 in either case, '_' 31, anything else 0)
    // stays below kHashSlots, so the lookup's bound hides no listed word.
    static constexpr std::string_view kReservedWords =
        "_msysmenu,_screen,abs,accept,acti,activate,again,alias,all,alltrim,alternate,and,ansi,ansitooem,"
        "aplabout,appe,append,array,asc,at,atan,atline,autosave,backcolor,bar,barcount,barprompt,begin,bell,"
        "between,blan,blank,blink,blocksize,bof,border,bott,bottom,box,brow,browse,brstatus,build,call,cancel,"
        "capslock,caption,carry,case,century,chr,class,classlib,clear,clock,clos,close,collate,color,comm,"
        "command,commands,compatible,confirm,console,copy,create,curdir,currency,cursor,database,databases,date,"
        "debug,decimals,default,define,dele,delete,deleted,delimite,delimiters,development,device,dim,dimension,"
        "display,do,dohistory,echo,edit,else,empty,endcase,enddo,endfor,endif,endproc,endscan,eof,escape,event,"
        "events,exact,exclusive,fclose,fcount,fcreate,field,fields,file,files,fill,filter,fixed,fopen,for,format,"
        "fputs,from,fullpath,func,functi,function,fwrite,gath,gather,get,go,headings,help,helpfilter,hours,if,"
        "index,insert,intensity,into,key,keycomp,library,local,locate,lock,logerrors,macdesktop,machelp,mackey,"
        "margin,mark,memo,memowidth,memvar,menu,message,modal,modi,modify,mouse,multilocks,near,next,nocptrans,"
        "not,notify,nowait,odometer,of,off,on,optimize,or,order,otherwise,palette,para,parameter,parameters,path,"
        "pdsetup,point,printer,private,proc,proced,procedure,prompt,public,push,quit,read,readborder,recno,"
        "refresh,region,regional,rela,relati,relation,release,repl,repla,replace,reprocess,resource,retu,return,"
        "rgb,safety,say,scan,scat,scatt,scatter,scheme,schemes,scoreboard,screen,seek,sele,select,separator,set,"
        "shadows,skip,space,status,step,sticky,store,str,sysmenu,table,tag,talk,text,textmerge,this,thisform,to,"
        "top,topic,trbetween,typeahead,udfparms,unique,use,val,view,volume,wait,while,window,with,xcmdfile,year";
    static constexpr int kHashSlots = 161;

    TFoxproHighlighter();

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
    friend class TLexer<TFoxproHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        // Nothing carries over: whatever state a consumer hands in, the line
        // leaves 0.
        fRange = kInitialState;
        Dispatch();
    }

    void StarProc();
    void AmpersandProc();
    void QuoteProc();
    void ApostropheProc();
    void BraceProc();
    void DotProc();
    void NumberProc();
    void WordProc();
    void AtSignProc();
    void ComparisonProc();
    void SymbolProc();

    void CommentToLineEnd();

    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
