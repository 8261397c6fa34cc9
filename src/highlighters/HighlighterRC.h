/*
 * Declares the resource-script highlighter: its token kinds and line states, language name, file
 * filter and exact-case reserved words, the attribute pointers the constructor fills, and the
 * scanners that TLexer reaches through ScanToken.
 */
#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

// Windows resource scripts: upper-case statement words, C comments, plain
// strings and preprocessor lines, which run to the line end or to a comment.
class TRCHighlighter : public TLexer<TRCHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkDirective = 1,
        tkIdentifier = 2,
        tkKey = 3,
        // The constructor binds no attribute to tkNull.
        tkNull = 4,
        tkNumber = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9,
        // One past the last kind, so 10.
        kKindCount,
    };

    // Values of LineState().
    enum TRangeState : int {
        rsNormal = 0,
        rsBlockComment = 2,
    };
    // The value the constructor gives fRange.
    static constexpr TLineState kInitialState = rsNormal;

    static constexpr const char *kLanguageName = "Resource";
    static constexpr const char *kBuiltInFilter = "Resource Files (*.rc)|*.rc";

    // Exact case. Every word's hash (letters 1 to 26 in either case, '_' 31,
    // anything else 0) stays below kHashSlots.
    static constexpr std::string_view kReservedWords =
        "ACCELERATORS,ALT,ASCII,AUTO3STATE,AUTOCHECKBOX,AUTORADIOBUTTON,BEGIN,BITMAP,BLOCK,CAPTION,"
        "CHARACTERISTICS,CHECKBOX,CHECKED,CLASS,COMBOBOX,COMMENTS,COMPANYNAME,CONTROL,CTEXT,CURSOR,"
        "DEFPUSHBUTTON,DIALOG,DIALOGEX,DISCARDABLE,EDITTEXT,END,EXSTYLE,FILEDESCRIPTION,FILEFLAGS,"
        "FILEFLAGSMASK,FILEOS,FILESUBTYPE,FILETYPE,FILEVERSION,FIXED,FONT,GRAYED,GROUPBOX,HELP,ICON,IMPURE,"
        "INACTIVE,INTERNALNAME,LANGUAGE,LEGALCOPYRIGHT,LEGALTRADEMARKS,LISTBOX,LOADONCALL,LTEXT,MENU,"
        "MENUBARBREAK,MENUBREAK,MENUEX,MENUITEM,MESSAGETABLE,MOVEABLE,NOINVERT,ORIGINALFILENAME,POPUP,"
        "PRELOAD,PRIVATEBUILD,PRODUCTNAME,PRODUCTVERSION,PURE,PUSHBOX,PUSHBUTTON,RADIOBUTTON,RCDATA,RTEXT,"
        "SCROLLBAR,SEPARATOR,SHIFT,SPECIALBUILD,STATE3,STRINGTABLE,STYLE,VALUE,VERSION,VERSIONINFO,VIRTKEY";
    static constexpr int kHashSlots = 200;

    TRCHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    int Capabilities() const override;
    std::string LanguageName() const override { return kLanguageName; }

    // Filled by the constructor from AddAttribute, under the names that BindKinds then uses.
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DirecAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    // Lets the base template call the private ScanToken and scanners.
    friend class TLexer<TRCHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken()
    {
        // Checked before dispatching, so inside an open block comment a quote or '#' starts no
        // string or directive.
        if (fRange == rsBlockComment) {
            BlockCommentProc();
            return;
        }
        Dispatch();
    }

    void StringProc();
    void DirectiveProc();
    void SlashProc();
    void NumberProc();
    void WordProc();
    void BlockCommentProc();

    // Points at the function-local table from Keywords(); it stays null until the constructor sets
    // it.
    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
