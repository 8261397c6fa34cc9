/*
 * Tokenises resource-script lines for highlighting. The constructor registers the attributes,
 * binds each token kind to one by name and installs a dispatch table, built once, that sends each
 * token's first byte to a scanner here. A quote starts a string, '#' a directive, '/' a comment or
 * a symbol, a digit a number, and a letter or '_' a word looked up in a shared keyword table. A
 * block comment still open at a line's end leaves rsBlockComment in fRange, which the header's
 * ScanToken checks before it dispatches.
 */
#include "highlighters/HighlighterRC.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Signs and hexadecimal digits too, so 0x7F00, 10L and 1-2 are one number each.
constexpr TCharSet kNumberChars = TCharSet::FromPattern("+-.0-9A-FLUXa-flux");

// Built on the first call and shared by every instance through fKeywords; listed words are entered
// with kind tkKey.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table(true, TRCHighlighter::kReservedWords, TRCHighlighter::tkKey);
    return table;
}

} // namespace

TRCHighlighter::TDispatch TRCHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TRCHighlighter::StringProc>('"')
        .Set<&TRCHighlighter::DirectiveProc>('#')
        .Set<&TRCHighlighter::SlashProc>('/')
        .Set<&TRCHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TRCHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TRCHighlighter::SymbolProc>(",{|}");
    // Everything else, ( ) = ; among it, is unknown, one character each.
    return d;
}

TRCHighlighter::TRCHighlighter()
{
    // Attributes are registered before BindAttributes and BindKinds, which refer to them by the
    // names given here.
    CommentAttri = AddAttribute("Comment");
    DirecAttri = AddAttribute("Preprocessor");
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    // tkUnknown shares the Symbol attribute, and tkNull is bound to none.
    BindKinds({{tkComment, "Comment"}, {tkDirective, "Preprocessor"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Symbol"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // Static, so the table is built by the first construction and reused by later instances.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TRCHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TRCHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

int TRCHighlighter::Capabilities() const { return TCustomHighlighter::Capabilities() | hcUserSettings; }

std::string TRCHighlighter::SampleSource() const
{
    return "#include \"resource.h\" // command identifiers\r\n"
           "#define IDM_ABOUT 0x7F00 /* help menu,\r\n"
           "   last entry */\r\n"
           "\r\n"
           "IDR_MAINMENU MENU DISCARDABLE\r\n"
           "BEGIN\r\n"
           "    POPUP \"&File\"\r\n"
           "    BEGIN\r\n"
           "        MENUITEM \"&Open...\\tCtrl+O\", IDM_OPEN\r\n"
           "        MENUITEM \"&Save\", IDM_SAVE, GRAYED\r\n"
           "        MENUITEM SEPARATOR\r\n"
           "        MENUITEM \"E&xit\", IDM_EXIT | 10L\r\n"
           "    END\r\n"
           "    MENUITEM \"&About\", IDM_ABOUT\r\n"
           "END\r\n"
           "STRINGTABLE { IDS_TITLE, \"Caf\xC3\xA9 (\\\"menu\\\")\" }";
}

// Starts one past the first digit; with kNumberChars, 0x7F00 and 10L from the sample are each one
// Number token.
void TRCHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TRCHighlighter::WordProc()
{
    // The first byte already matched the dispatch's letter set, so the end is searched from the
    // next byte; WordToken gets the keyword table and that end.
    WordToken(*fKeywords, lex::SkipWordChars(LineView(), fRun + 1));
}

void TRCHighlighter::StringProc()
{
    // No escapes: a backslash before a quote does not keep it open.
    fTokenKind = tkString;
    // Example: the sample's last string closes at the quote after its first backslash, so menu and
    // what follows it are scanned as other tokens.
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::None).End;
}

void TRCHighlighter::DirectiveProc()
{
    // To the line end, leaving a comment on the line to the slash scanner,
    // which opens a block comment after its "/*", so "/*/" stays open.
    fTokenKind = tkDirective;
    std::size_t pos = fRun + 1;
    // A lone '/' does not stop the loop, so #include "a/b.h" stays one directive token, while
    // "#define X 1 // c" ends just before the two slashes.
    for (unsigned char c = At(pos); !lex::IsLineBreak(c); c = At(++pos))
        if (c == '/' && (At(pos + 1) == '/' || At(pos + 1) == '*'))
            break;
    fRun = pos;
}

void TRCHighlighter::SlashProc()
{
    switch (At(fRun + 1)) {
    case '/':
        fTokenKind = tkComment;
        // A two-slash comment runs to the line break and leaves fRange untouched.
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
        break;
    // Scanning begins after the two-byte opener, and rsBlockComment is passed as the state for a
    // comment left open.
    case '*': BlockCommentBody(fRun + 2, "*/", rsBlockComment); break;
    default: SymbolProc();
    }
}

void TRCHighlighter::BlockCommentProc()
{
    // Reached from ScanToken while fRange is rsBlockComment, so a line's first token continues a
    // comment opened on an earlier line.
    TLexer::BlockCommentProc(rsBlockComment);
}

} // namespace tarvel
