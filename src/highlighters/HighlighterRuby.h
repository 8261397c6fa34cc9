#pragma once
#include "highlight/Colour.h"
#include "highlight/KeywordTable.h"
#include "highlight/Lexer.h"
#include "highlight/WordShapes.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Ruby and Tcl/Tk share one small lexer: no line state, strings that end
// with their line, comments to the line end, and whole words looked up in
// two upper-case word lists, the first giving reserved words and the second,
// SecondKeyWords, second reserved words. The languages differ in which
// characters open strings and comments, and in where the first list comes
// from.
template <class Derived>
class TRubyTclLexer : public TLexer<Derived> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,
        tkNumber = 4,
        tkSecondKey = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9,
        kKindCount,
    };
    static constexpr TLineState kInitialState = 0;

    // Upper-cased, in byte order, each word once.
    const std::vector<std::string> &SecondKeyWords() const { return fSecondKeyWords; }
    void SetSecondKeyWords(std::vector<std::string> words);

    // Whether the word, in any letter case, is in either list.
    bool IsKeyword(std::string_view word) const override;
    // The reserved-word kinds show only while their list can match a word.
    THighlighterAttributes *KindAttribute(int kind) const override;
    bool FilterIsCustom() const override;

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *SecondKeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

protected:
    // Colour and style of an attribute as the constructor sets them.
    struct TLook {
        TColor Foreground = clNone;
        TFontStyles Style = 0;
    };
    struct TLooks {
        TLook Comment, Key, SecondKey, Number, String, Symbol;
        bool SymbolIsDefault; // DefaultAttribute answers for symbols
    };

    // Registers the attributes, binds the kinds and takes the dispatch.
    void Construct(const typename TLexer<Derived>::TDispatch &dispatch, const TLooks &looks);

    void SetFirstList(std::vector<std::string> words);
    const std::vector<std::string> &FirstList() const { return fFirstList; }

    // No line state: whatever a consumer sets, a scanned line answers 0.
    void ScanToken()
    {
        this->fRange = kInitialState;
        this->Dispatch();
    }
    void SymbolProc();
    void NumberProc();
    void WordProc();
    void LineCommentProc();
    void ApostropheProc();

    std::vector<std::string> fFirstList;
    std::vector<std::string> fSecondKeyWords;
    // Both lists for the scan: first-list words win over the second's.
    TKeywordTable fWords{false};
    TWordShapes fShapes;

private:
    void RebuildWords();
};

class TRubyHighlighter : public TRubyTclLexer<TRubyHighlighter> {
public:
    static constexpr const char *kLanguageName = "Ruby";
    static constexpr const char *kBuiltInFilter = "Ruby Files (*.rb;*.rbw)|*.rb;*.rbw";
    static constexpr std::string_view kReservedWords =
        "ALIAS,ATTR,BEGIN,BREAK,CASE,CLASS,DEF,DO,ELSE,ELSIF,END,ENSURE,EXIT,EXTEND,FALSE,FOR,GETS,IF,IN,INCLUDE,"
        "LOAD,LOOP,MODULE,NEXT,NIL,NOT,PRINT,PRIVATE,PUBLIC,PUTS,RAISE,REDO,REQUIRE,RESCUE,RETRY,RETURN,SELF,"
        "THEN,TRUE,UNLESS,WHEN,WHILE,YIELD";

    TRubyHighlighter();

    std::string SampleSource() const override;
    std::string LanguageName() const override { return kLanguageName; }

private:
    friend class TLexer<TRubyHighlighter>;
    friend class TRubyTclLexer<TRubyHighlighter>;
    static TDispatch BuildDispatch();

    void QuoteProc();
};

class TTclTkHighlighter : public TRubyTclLexer<TTclTkHighlighter> {
public:
    static constexpr const char *kLanguageName = "Tcl/Tk";
    static constexpr const char *kBuiltInFilter = "Tcl/Tk Files (*.tcl)|*.tcl";
    // Tcl's built-in commands and Tk's widget and window commands.
    static constexpr std::string_view kDefaultKeyWords =
        "AFTER,APPEND,ARRAY,AUTO_EXECOK,AUTO_IMPORT,AUTO_LOAD,AUTO_MKINDEX,AUTO_QUALIFY,AUTO_RESET,BELL,BGERROR,"
        "BINARY,BIND,BINDTAGS,BITMAP,BREAK,BUTTON,CANVAS,CATCH,CD,CHECKBUTTON,CLIPBOARD,CLOCK,CLOSE,CONCAT,"
        "CONTINUE,DDE,DESTROY,ENCODING,ENTRY,EOF,ERROR,EVAL,EVENT,EXEC,EXIT,EXPR,FBLOCKED,FCONFIGURE,FCOPY,FILE,"
        "FILEEVENT,FLUSH,FOCUS,FONT,FOR,FOREACH,FORMAT,FRAME,GETS,GLOB,GLOBAL,GRAB,GRID,HISTORY,HTTP,IF,IMAGE,"
        "INCR,INFO,INTERP,JOIN,LABEL,LABELFRAME,LAPPEND,LINDEX,LINSERT,LIST,LISTBOX,LLENGTH,LOAD,LOWER,LRANGE,"
        "LREPLACE,LSEARCH,LSET,LSORT,MEMORY,MENU,MENUBUTTON,MESSAGE,MSGCAT,NAMESPACE,OPEN,OPTION,PACK,PACKAGE,"
        "PANEDWINDOW,PARRAY,PHOTO,PID,PKG_MKINDEX,PLACE,PROC,PUTS,PWD,RADIOBUTTON,RAISE,READ,REGEXP,REGISTRY,"
        "REGSUB,RENAME,RESOURCE,RETURN,SCALE,SCAN,SCROLLBAR,SEEK,SELECTION,SEND,SET,SOCKET,SOURCE,SPINBOX,SPLIT,"
        "STRING,SUBST,SWITCH,TCLLOG,TELL,TEXT,TIME,TK,TKWAIT,TK_BISQUE,TK_CHOOSECOLOR,TK_CHOOSEDIRECTORY,"
        "TK_DIALOG,TK_GETOPENFILE,TK_GETSAVEFILE,TK_MESSAGEBOX,TK_OPTIONMENU,TK_POPUP,TK_SETPALETTE,TOPLEVEL,"
        "TRACE,UNKNOWN,UNSET,UPDATE,UPLEVEL,UPVAR,VARIABLE,VWAIT,WHILE,WINFO,WM";

    TTclTkHighlighter();

    // Upper-cased, in byte order, each word once.
    const std::vector<std::string> &KeyWords() const { return FirstList(); }
    void SetKeyWords(std::vector<std::string> words);

    std::string SampleSource() const override;
    std::string LanguageName() const override { return kLanguageName; }

private:
    friend class TLexer<TTclTkHighlighter>;
    friend class TRubyTclLexer<TTclTkHighlighter>;
    static TDispatch BuildDispatch();

    void QuoteProc();
    // '#' and '/' start a comment unless '*' follows.
    void CommentOrSymbolProc();
};

} // namespace tarvel
