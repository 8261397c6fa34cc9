/*
 * Tokenises setup-script lines with a byte dispatch table and a keyword table. Each table is built
 * once and shared. ScanToken first looks at the range left by the previous token: an open block
 * comment, or a line comment or double-quoted string continued by a backslash, resumes its own
 * scanner. Otherwise the current byte picks a scanner. Each scanner sets the token kind and moves
 * fRun past the token; comment and string scanners also leave in fRange the state the next line
 * starts in.
 */
#include "highlighters/HighlighterIss.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// A to D are no number bytes but E and F are: 0xFF is one number, 0xAB is
// the number 0x and the word AB.
constexpr TCharSet kNumberChars = TCharSet::FromPattern(".0-9EFLUXeflux");

// Built on first use from the three word lists in the header, each list under its own token kind.
// The same table serves every instance.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
        t.AddList(TIssHighlighter::kReservedWords, TIssHighlighter::tkKey);
        t.AddList(TIssHighlighter::kFunctions, TIssHighlighter::tkFunction);
        t.AddList(TIssHighlighter::kDefinitions, TIssHighlighter::tkDefinition);
        return t;
    }();
    return table;
}

// Tried once each, in this order, each where the one before left off; no
// word boundary is needed, so "#ifdef" is "#if" then "def".
constexpr std::string_view kDirectiveWords[] = {"define", "elif", "else",   "endif",  "error", "if",
                                                "import", "include", "line", "pragma", "undef"};

} // namespace

// Letters and underscore open words, digits open numbers, and a full stop may open one too. The
// remaining printable ASCII bytes are split between operators and single symbols.
TIssHighlighter::TDispatch TIssHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TIssHighlighter::QuoteProc>('"')
        .Set<&TIssHighlighter::ApostropheProc>('\'')
        .Set<&TIssHighlighter::DirectiveProc>('#')
        .Set<&TIssHighlighter::SlashProc>('/')
        .Set<&TIssHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TIssHighlighter::PointProc>('.')
        .Set<&TIssHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TIssHighlighter::OperatorProc>("!%&*+-:<=>|")
        .Set<&TIssHighlighter::SymbolProc>("(),;?[]{}~");
    // $ @ \ ^ ` DEL and every non-ASCII character stay unknown, one each.
    return d;
}

// tkUnknown is bound to the Identifier attribute, so stray bytes such as @ are drawn like
// identifiers.
TIssHighlighter::TIssHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Green);
    DefinitionAttri = AddAttribute("Definition", 0x996600);
    DirectiveAttri = AddAttribute("Directive", Blue);
    FunctionAttri = AddAttribute("Function", 0xC05000);
    IdentifierAttri = AddAttribute("Identifier", clWindowText);
    KeyAttri = AddAttribute("Reserved Word", Blue);
    NumberAttri = AddAttribute("Number", Purple);
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String", Maroon);
    SymbolAttri = AddAttribute("Symbol", Navy);
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkDefinition, "Definition"}, {tkDirective, "Directive"},
               {tkFunction, "Function"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"},
               {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

// Digits count as word characters here, although only a letter or an underscore starts a word in
// the dispatch.
TCharSet TIssHighlighter::IdentifierCharacters() const { return TCharSet::FromPattern("0-9A-Z_a-z"); }

bool TIssHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TIssHighlighter::SampleSource() const
{
    return "/* Enables or disables a push button\r\n"
           "   of the current dialog. */\r\n"
           "#include \"ifx.h\"\r\n"
           "\r\n"
           "prototype EnableButton(HWND, NUMBER, BOOL);\r\n"
           "\r\n"
           "function EnableButton(hDlg, nID, bEnable)\r\n"
           "    HWND hCtrl;\r\n"
           "    STRING szText;\r\n"
           "begin\r\n"
           "    // the control's window, masked to its low word \\\r\n"
           "       so a stale handle never reaches the API\r\n"
           "    hCtrl = GetDlgItem(hDlg, nID) & 0x0000FFFF;\r\n"
           "    CtrlGetText(hDlg, nID, szText);\r\n"
           "    if (szText = \"\") || (szText = '') then\r\n"
           "        bEnable = FALSE;\r\n"
           "    else\r\n"
           "        szText = \"Button \\\"\" + szText + \"\\\" at \\\r\n"
           "level 1.5\";\r\n"
           "    endif;\r\n"
           "    if (bEnable != TRUE) then\r\n"
           "        MessageBox(@IDS_DISABLED + szText, WARNING);\r\n"
           "    endif;\r\n"
           "    SendMessage(hCtrl, WM_ENABLE, bEnable, 0); // repaint\r\n"
           "end;";
}

// The length of an operator run comes from the shared C operator scanner, measured from the
// current byte.
void TIssHighlighter::OperatorProc()
{
    fTokenKind = tkSymbol;
    fRun = lex::ScanCOperator(LineView(), fRun);
}

void TIssHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // The first digit is taken as read, so the run scan starts one byte on; kNumberChars decides
    // which letters stay in the number.
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

// A full stop before a digit starts a number, as in .5. Three full stops make one symbol, but two
// make two single symbols, because the test needs all three.
void TIssHighlighter::PointProc()
{
    if (ascii::IsDigit(At(fRun + 1))) {
        NumberProc();
        return;
    }
    fTokenKind = tkSymbol;
    fRun += At(fRun + 1) == '.' && At(fRun + 2) == '.' ? 3 : 1;
}

void TIssHighlighter::WordProc()
{
    // The word is measured from the byte after its first, then looked up in the shared table. Case
    // must match, so STRING and string are separate entries.
    WordToken(*fKeywords, lex::SkipWordChars(LineView(), fRun + 1));
}

// Each directive word is tried once, in list order, from where the last match ended; ifdef and
// ifndef are taken right after if. Thus #ifdef ends at 6, and #elseif takes else at 1 and then if
// at 5, ending at 7. A # that matches nothing is a one-byte directive token.
void TIssHighlighter::DirectiveProc()
{
    fTokenKind = tkDirective;
    const std::string_view line = LineView();
    std::size_t pos = fRun + 1;
    for (std::string_view word : kDirectiveWords) {
        if (line.substr(pos, word.size()) != word)
            continue;
        pos += word.size();
        if (word == "if") {
            if (line.substr(pos, 3) == "def")
                pos += 3;
            else if (line.substr(pos, 4) == "ndef")
                pos += 4;
        }
    }
    fRun = pos;
}

// After the slash, an asterisk opens a block comment and a second slash opens a line comment. An
// equals sign makes /= one symbol, and anything else leaves a lone slash.
void TIssHighlighter::SlashProc()
{
    switch (At(fRun + 1)) {
    case '*': BlockCommentBody(fRun + 2, "*/", rsBlockComment); break;
    case '/': LineCommentBody(fRun + 2); break;
    default:
        fTokenKind = tkSymbol;
        fRun += At(fRun + 1) == '=' ? 2 : 1;
    }
}

void TIssHighlighter::BlockCommentProc()
{
    TLexer::BlockCommentProc(rsBlockComment);
}

// The comment runs to the line break. A backslash as its last byte sets rsLineComment, so the next
// line is comment too.
void TIssHighlighter::LineCommentBody(std::size_t pos)
{
    fTokenKind = tkComment;
    fRun = lex::ToLineBreak(LineView(), pos);
    // The fRun > fTokenPos test keeps the look-back inside this token, so an empty stretch never
    // reads the byte before it.
    fRange = fRun > fTokenPos && At(fRun - 1) == '\\' ? rsLineComment : rsNormal;
}

void TIssHighlighter::LineCommentProc()
{
    // Empty lines keep the comment open too.
    if (!TakeLineBreak())
        LineCommentBody(fRun);
}

// The body starts after the opening quote and passes rsString on when the line ends in a
// backslash.
void TIssHighlighter::QuoteProc() { ContinuedStringBody(fRun + 1, '"', rsString); }

// A continued string picks up at the current position, with no opening quote to skip.
void TIssHighlighter::ContinuedStringProc()
{
    if (!TakeLineBreak())
        ContinuedStringBody(fRun, '"', rsString);
}

// Only the end of the scan result is used. fRange keeps the rsNormal that ScanToken set before
// dispatch, so the next line starts fresh.
void TIssHighlighter::ApostropheProc()
{
    // The same escapes, but a trailing backslash does not carry it over.
    fTokenKind = tkString;
    fRun = lex::ScanContinuedString(LineView(), fRun + 1, '\'').End;
}

} // namespace tarvel
