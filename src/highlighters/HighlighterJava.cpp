/*
 * Tokenises Java one line at a time on top of TLexer. The constructor registers the attributes,
 * ties every token kind to one of them by name and installs a dispatch table, built once, that
 * maps a token's first byte to a handler. ScanToken either resumes a block or documentation
 * comment that fRange carried over from the previous line, or resets fRange and dispatches. Each
 * handler sets fTokenKind and moves fRun past the token, and a handler that leaves a comment open
 * records rsComment or rsDocument so the next line continues it.
 */
#include "highlighters/HighlighterJava.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// Every byte from 0x80 up belongs to a word, so a word never ends inside a
// UTF-8 character.
constexpr TCharSet kWordChars = TCharSet::FromPattern("$0-9A-Z_a-z") | TCharSet::Range(128, 255);
// Hex digits, L and X let a literal such as 0x1FL scan as one number, and e or E covers exponents.
constexpr TCharSet kNumberChars = TCharSet::FromPattern("-.0-9A-FLXa-flx");

// Built on first use and then shared by every Java highlighter; each reserved word yields tkKey.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table(true, TJavaHighlighter::kReservedWords, TJavaHighlighter::tkKey);
    return table;
}

} // namespace

// Digits are taken out of the word set so they start numbers instead, and no byte is given two
// handlers.
TJavaHighlighter::TDispatch TJavaHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TJavaHighlighter::StringProc>('"')
        .Set<&TJavaHighlighter::CharProc>('\'')
        .Set<&TJavaHighlighter::InvalidProc>("#@")
        .Set<&TJavaHighlighter::WordProc>(kWordChars - TCharSet::FromPattern("0-9"))
        .Set<&TJavaHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TJavaHighlighter::PointProc>('.')
        .Set<&TJavaHighlighter::SlashProc>('/')
        .Set<&TJavaHighlighter::AssignOperatorProc>("!%*=^")
        .Set<&TJavaHighlighter::DoubledOperatorProc>("&+-|")
        .Set<&TJavaHighlighter::LowerProc>('<')
        .Set<&TJavaHighlighter::GreaterProc>('>')
        .Set<&TJavaHighlighter::SymbolProc>("(),:;?[]{}~");
    // \ ` and DEL stay unrecognised.
    return d;
}

// BindKinds and BindDefaults refer to attributes by the names passed to AddAttribute, so a renamed
// attribute must be renamed in all three places; tkUnknown reuses the Invalid Symbol attribute.
TJavaHighlighter::TJavaHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    DocumentAttri = AddAttribute("Documentation", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    InvalidAttri = AddAttribute("Invalid Symbol");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space", clWindow);
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkDocument, "Documentation"}, {tkIdentifier, "Identifier"},
               {tkInvalid, "Invalid Symbol"}, {tkKey, "Reserved Word"}, {tkNumber, "Number"},
               {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Invalid Symbol"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = rsNeutral;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TJavaHighlighter::IdentifierCharacters() const { return kWordChars; }

bool TJavaHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TJavaHighlighter::SampleSource() const
{
    return "/* Java syntax highlighting */\r\n"
           "import java.util.*;\r\n"
           "\r\n"
           "/** Example class */\r\n"
           "public class Sample {\r\n"
           "  public static void main(String[] args) {\r\n"
           "    int i = 0;\r\n"
           "    for(i = 0; i < 10; i++)\r\n"
           "      System.out.println(\"Hello world\");\r\n"
           "  }\r\n"
           // Beyond the classic lines: an annotation, a character literal,
           // a shift and a character Java does not know.
           "  @Deprecated char c = '\\n'; long mask = 0x1FL >>> 2; // \\ is no operator\r\n"
           "  int bad = 1 \\ 2;\r\n"
           "}";
}

// Resetting to neutral here means a handler only has to set fRange when it leaves a comment open.
void TJavaHighlighter::ScanToken()
{
    if (fRange == rsComment || fRange == rsDocument) {
        CommentContinuedProc();
    } else {
        fRange = rsNeutral;
        Dispatch();
    }
}

void TJavaHighlighter::CommentContinuedProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = fRange == rsDocument ? tkDocument : tkComment;
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, "*/");
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        fRange = rsNeutral;
}

void TJavaHighlighter::SlashProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '*') {
        // Only the byte after the opener decides: /**/ is a documentation
        // comment that closes at once.
        const bool doc = At(fRun + 2) == '*';
        fTokenKind = doc ? tkDocument : tkComment;
        const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun + 2, "*/");
        fRun = end.End;
        fRange = end.Stop == lex::TStop::Closed ? rsNeutral : doc ? rsDocument : rsComment;
    } else if (next == '/') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
    } else {
        fTokenKind = tkSymbol;
        fRun += next == '=' ? 2 : 1;
    }
}

void TJavaHighlighter::StringProc()
{
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::BackslashPair, true).End;
}

void TJavaHighlighter::CharProc()
{
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, '\'', lex::TEscape::BackslashPair).End;
}

void TJavaHighlighter::InvalidProc()
{
    fTokenKind = tkInvalid;
    ++fRun;
}

// Scanning starts one byte on because the dispatch already chose this byte as a word start.
// Example: for a$b the skip stops at $ (offset 1), the loop sees $ and skips again from offset 2
// to 3, giving one word that the table then maps to tkKey or tkIdentifier.
void TJavaHighlighter::WordProc()
{
    const std::string_view line = LineView();
    std::size_t end = lex::SkipWordChars(line, fRun + 1);
    // `$` and non-ASCII bytes go on where the fast skip stops.
    for (unsigned char c = At(end); c == '$' || c >= 0x80; c = At(end))
        end = lex::SkipWordChars(line, end + 1);
    const TKeywordTable &keywords = *fKeywords;
    fTokenKind = keywords.FindIn(line, fRun, end, tkIdentifier);
    fRun = end;
}

void TJavaHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

// A dot followed by a digit starts a number, as in .5; otherwise it is a one-byte symbol, so ...
// scans as three symbols.
void TJavaHighlighter::PointProc()
{
    if (ascii::IsDigit(At(fRun + 1)))
        NumberProc();
    else
        SymbolProc();
}

void TJavaHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

// ! % * = ^ and their compound assignments.
void TJavaHighlighter::AssignOperatorProc()
{
    fTokenKind = tkSymbol;
    fRun += At(fRun + 1) == '=' ? 2 : 1;
}

// & + - | doubled, or with '='.
void TJavaHighlighter::DoubledOperatorProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    // Takes two bytes for a doubled operator or one followed by =, as in ++, &&, |= or -=; -> is
    // taken as - then >.
    fRun += next == At(fRun) || next == '=' ? 2 : 1;
}

// <<= is three bytes, << and <= are two, and a lone < is one.
void TJavaHighlighter::LowerProc()
{
    fTokenKind = tkSymbol;
    if (At(fRun + 1) == '<')
        fRun += At(fRun + 2) == '=' ? 3 : 2;
    else
        fRun += At(fRun + 1) == '=' ? 2 : 1;
}

// >>>= is the longest at four bytes; a fourth > is left for the next token, so >>>> scans as >>>
// then >.
void TJavaHighlighter::GreaterProc()
{
    fTokenKind = tkSymbol;
    std::size_t run = fRun + 1;
    // Up to three '>', then an optional '='.
    for (int more = 0; more < 2 && At(run) == '>'; ++more)
        ++run;
    if (At(run) == '=')
        ++run;
    fRun = run;
}

} // namespace tarvel
