#pragma once
#include "highlight/Colour.h"
#include "highlight/KeywordTable.h"
#include "highlight/Lexer.h"
#include "highlight/WordShapes.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        // Words, spaces and one-byte tokens are most tokens: they skip the
        // dispatch.
        const unsigned char c = this->At(this->fRun);
        if (kWordStartTable.Contains(c)) {
            WordProc();
        } else if (c == ' ') {
            this->BlankProc();
        } else if (const unsigned char kind = Derived::kOneByteKinds[c]) {
            this->fTokenKind = kind - 1;
            ++this->fRun;
        } else {
            this->Dispatch();
        }
    }
    static constexpr TCharSet kWordStart = TCharSet::FromPattern("A-Z_a-z");
    static constexpr TCharTable kWordStartTable{kWordStart};
    static constexpr TCharSet kDigits = TCharSet::FromPattern("0-9");

    // For each byte that is a whole token by itself, its kind plus one: the
    // symbols, and the printable ASCII that no scanner claims (scanned: the
    // bytes that start strings and comments). 0 for every other byte.
    static constexpr std::array<unsigned char, 256> OneByteKinds(std::string_view symbols, std::string_view scanned)
    {
        std::array<unsigned char, 256> kinds{};
        for (unsigned c = '!'; c <= '~'; ++c) {
            const unsigned char b = static_cast<unsigned char>(c);
            const bool ownScanner = kWordStart.Contains(b) || kDigits.Contains(b)
                || scanned.find(char(c)) != std::string_view::npos;
            if (!ownScanner)
                kinds[c] = tkUnknown + 1;
        }
        for (char c : symbols)
            kinds[static_cast<unsigned char>(c)] = tkSymbol + 1;
        return kinds;
    }
    void SymbolProc();
    void NumberProc();
    // Inline, as most tokens are words: a word of up to eight bytes with
    // eight bytes of line from its start is one load and one probe.
    void WordProc()
    {
        const std::size_t start = this->fRun;
        const std::size_t end = lex::SkipWordChars(this->Line(), start + 1);
        const std::size_t length = end - start;
        this->fRun = end;
        if (fNoShortWords && length <= kShortWord) {
            this->fTokenKind = tkIdentifier;
            return;
        }
        if (std::endian::native != std::endian::little || length > kShortWord
            || start + kShortWord > this->fLineLen) {
            this->fTokenKind = OtherWordKind(start, end);
            return;
        }
        std::uint64_t bytes;
        std::memcpy(&bytes, this->fLine + start, kShortWord);
        this->fTokenKind = ShortWordKind((bytes | kCaseBits) & (~std::uint64_t(0) >> (8 * (kShortWord - length))));
    }
    void LineCommentProc();
    void ApostropheProc();

    std::vector<std::string> fFirstList;
    std::vector<std::string> fSecondKeyWords;
    // Both lists for the scan: first-list words win over the second's.
    TKeywordTable fWords{false};
    // The quick test before looking up a word longer than eight bytes.
    TWordShapes fShapes;

private:
    // A listed word of up to eight letters, digits and '_', keyed by its
    // bytes in one integer with bit 0x20 set in each: over those bytes that
    // folds the letter case and nothing else, so a scanned word is one load
    // and, as a rule, one probe. Key 0 marks an empty slot.
    struct TShortWord {
        std::uint64_t Key = 0;
        int Kind = 0;
    };
    static constexpr std::size_t kShortWord = 8;
    static constexpr std::uint64_t kCaseBits = 0x2020202020202020ull;
    // Multiplying spreads the key's bytes over the high half, which picks
    // the slot.
    static constexpr std::uint64_t kKeyMix = 0x9E3779B97F4A7C15ull;
    static constexpr int kSlotShift = 32;
    static std::uint64_t ShortKey(std::string_view word);
    std::size_t ShortSlot(std::uint64_t key) const { return std::size_t((key * kKeyMix) >> kSlotShift) & fShortMask; }
    int ShortWordKind(std::uint64_t key) const
    {
        for (std::size_t i = ShortSlot(key);; i = (i + 1) & fShortMask) {
            const TShortWord &w = fShortWords[i];
            if (w.Key == key)
                return w.Kind;
            if (w.Key == 0)
                return tkIdentifier;
        }
    }
    // Words that are longer, or too near the line's end for one load.
    int OtherWordKind(std::size_t start, std::size_t end) const;

    void RebuildWords();

    std::vector<TShortWord> fShortWords;
    std::size_t fShortMask = 0;
    // As in the program's Tcl/Tk instance, which reserves no word.
    bool fNoShortWords = true;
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
    static constexpr std::array<unsigned char, 256> kOneByteKinds = OneByteKinds("/(;{<", "\"'#");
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
    // The apostrophe and '<' are unknown, as every other character.
    static constexpr std::array<unsigned char, 256> kOneByteKinds = OneByteKinds("(;{", "\"#/");
    static TDispatch BuildDispatch();

    void QuoteProc();
    // '#' and '/' start a comment unless '*' follows.
    void CommentOrSymbolProc();
};

} // namespace tarvel
