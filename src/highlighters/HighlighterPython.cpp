/*
 * Implements the Python highlighter. The constructor registers the attributes and binds kinds and
 * default roles to them by name. It then installs a dispatch table and a keyword table, each built
 * once. ScanToken either resumes a string left open by the previous line, whose quote and kind
 * live in fRange, or dispatches on the byte at the token start. The const *Scan methods only
 * return an end and a kind. The *Proc methods and QuotedString, TripleBody and ContinuedProc set
 * fRun, fTokenKind and fRange themselves, and only TripleBody and ContinuedProc set fRange back to
 * rsNormal.
 */
#include "highlighters/HighlighterPython.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

using ascii::IsDigit;
using ascii::IsLetter;
using lex::IsLineBreak;

// What a malformed number swallows after the byte that spoiled it.
constexpr TCharTable kBadNumberChars(TCharSet::FromPattern(".0-9A-Z_a-z"));

// The Python 2 word lists; compared case-sensitively.
TKeywordTable BuildKeywords()
{
    TKeywordTable table(true);
    table.AddList("and,assert,break,class,continue,def,del,elif,else,except,exec,finally,for,from,global,if,"
                  "import,in,is,lambda,not,or,pass,print,raise,return,try,while,yield",
                  TPythonHighlighter::tkKey);
    // True, None and self are among these; a word in neither list falls back to tkIdentifier in
    // WordScan.
    table.AddList("__future__,__import__,abs,apply,as,buffer,callable,chr,cmp,coerce,compile,complex,delattr,dict,"
                  "dir,divmod,eval,execfile,False,file,filter,float,getattr,globals,hasattr,hash,help,hex,id,input,"
                  "int,intern,isinstance,issubclass,iter,len,list,locals,long,None,NotImplemented,map,max,min,oct,"
                  "open,ord,pow,range,raw_input,reduce,reload,repr,round,self,setattr,slice,str,True,tuple,type,"
                  "unichr,unicode,vars,xrange,zip",
                  TPythonHighlighter::tkNonKeyword);
    return table;
}

const TKeywordTable &Keywords()
{
    // A function-local static, so it is built on the first call and then shared by every instance.
    static const TKeywordTable table = BuildKeywords();
    return table;
}

unsigned char QuoteOfState(TLineState state)
{
    // Every state other than the apostrophe states, rsNormal included, maps to a double quote, so
    // this is only meaningful while a string is open.
    return state == TPythonHighlighter::rsTripleApostrophe || state == TPythonHighlighter::rsContinuedApostrophe
        ? '\''
        : '"';
}

} // namespace

TPythonHighlighter::TScanDispatch TPythonHighlighter::BuildDispatch()
{
    TScanDispatch d;
    // The whole printable range starts as symbols, and each later Set replaces the entry for its
    // bytes; r, R, u and U come after the letters, so they reach the prefix procs.
    d.Set<&TPythonHighlighter::SymbolScan>(TCharSet::Range(33, 126))
        .Set<&TPythonHighlighter::UnknownScan>("$?@\x7f")
        .Set<&TPythonHighlighter::StringProc>("\"'")
        .Set<&TPythonHighlighter::CommentScan>('#')
        .Set<&TPythonHighlighter::NumberScan>(TCharSet::FromPattern(".0-9"))
        .Set<&TPythonHighlighter::LowerScan>('<')
        .Set<&TPythonHighlighter::GreaterScan>('>')
        .Set<&TPythonHighlighter::WordScan>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TPythonHighlighter::RawPrefixProc>("Rr")
        .Set<&TPythonHighlighter::UnicodePrefixProc>("Uu");
    // Non-ASCII characters stay syntax errors, one token each.
    return d;
}

TPythonHighlighter::TPythonHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Gray, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NonKeyAttri = AddAttribute("Non-reserved Keyword", Navy, clNone, fsBold);
    SystemAttri = AddAttribute("System Functions and Variables", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number", Blue);
    HexAttri = AddAttribute("Hexadecimal", Blue);
    OctalAttri = AddAttribute("Octal", Blue);
    FloatAttri = AddAttribute("Float", Blue);
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String", Blue);
    DocStringAttri = AddAttribute("Documentation", Teal);
    SymbolAttri = AddAttribute("Symbol");
    ErrorAttri = AddAttribute("Syntax Error", Red);
    BindAttributes();
    // Attributes are referred to by the names passed to AddAttribute above, so a renamed attribute
    // has to be renamed in these lists too.
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"},
               {tkNonKeyword, "Non-reserved Keyword"}, {tkTripleQuotedString, "Documentation"},
               {tkSystemDefined, "System Functions and Variables"}, {tkHex, "Hexadecimal"}, {tkOct, "Octal"},
               {tkFloat, "Float"}, {tkUnknown, "Syntax Error"}});
    BindDefaults({{dakComment, "Comment"}, {dakKeyword, "Reserved Word"}, {dakWhitespace, "Space"},
                  {dakSymbol, "Symbol"}});
    static const TScanDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = rsNormal;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TPythonHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TPythonHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TPythonHighlighter::SampleSource() const
{
    return "#!/usr/local/bin/python\r\n"
           "import string, sys\r\n"
           "\"\"\" If no arguments were given, print a helpful message \"\"\"\r\n"
           "if len(sys.argv)==1:\r\n"
           "    print 'Usage: celsius temp1 temp2 ...'\r\n"
           "    sys.exit(0)\r\n"
           // Beyond the classic lines: every kind of number, a system name
           // and a syntax error.
           "class Limits:\r\n"
           "    def __init__(self, mask=0x1F, mode=0755, ratio=1.5e-3, bad=08):\r\n"
           "        self.mask = mask @ 2";
}

void TPythonHighlighter::ScanToken()
{
    // This relies on the four string states being exactly 3 to 6; a new state numbered inside that
    // span would be resumed as an open string.
    if (fRange >= rsTripleApostrophe && fRange <= rsContinuedQuote)
        ContinuedProc();
    else
        DispatchScan();
}

TPythonHighlighter::TScan TPythonHighlighter::CommentScan(std::size_t pos) const
{
    return {lex::ToLineBreak(LineView(), pos), tkComment};
}

TPythonHighlighter::TScan TPythonHighlighter::LowerScan(std::size_t pos) const
{
    const unsigned char next = At(pos + 1);
    // <= and <> are each one two-byte symbol; << is scanned as two one-byte symbols.
    return {pos + (next == '=' || next == '>' ? 2 : 1), tkSymbol};
}

TPythonHighlighter::TScan TPythonHighlighter::GreaterScan(std::size_t pos) const
{
    return {pos + (At(pos + 1) == '=' ? 2 : 1), tkSymbol};
}

void TPythonHighlighter::StringProc() { QuotedString(fRun); }

void TPythonHighlighter::RawPrefixProc()
{
    // For r'x' the string scan starts at the quote, so the prefix falls inside the string token; r
    // followed by anything else, such as rb, is an ordinary word.
    const unsigned char next = At(fRun + 1);
    if (next == '\'' || next == '"')
        QuotedString(fRun + 1);
    else
        WordProc();
}

void TPythonHighlighter::UnicodePrefixProc()
{
    // u'x', ur'x' and their upper-case forms; ru'x' is a word and a string.
    const unsigned char next = At(fRun + 1);
    if (next == '\'' || next == '"')
        QuotedString(fRun + 1);
    else if ((next == 'r' || next == 'R') && (At(fRun + 2) == '\'' || At(fRun + 2) == '"'))
        QuotedString(fRun + 2);
    else
        WordProc();
}

void TPythonHighlighter::QuotedString(std::size_t quotePos)
{
    const unsigned char quote = At(quotePos);
    // It takes three equal quotes, so '' followed by anything else is an empty ordinary string.
    if (At(quotePos + 1) == quote && At(quotePos + 2) == quote) {
        fTokenKind = tkTripleQuotedString;
        // The state is set first so that, if the line ends inside the body, the string stays open;
        // TripleBody resets it on finding the closing quotes.
        fRange = quote == '\'' ? rsTripleApostrophe : rsTripleQuote;
        TripleBody(quotePos + 3, quote);
        return;
    }
    fTokenKind = tkString;
    // A quote after an odd run of backslashes does not close the string: in "a\\" the last quote
    // closes it, but in "a\" it does not.
    const lex::TScanEnd end = lex::ScanQuoted(LineView(), quotePos, quote, lex::TEscape::OddBackslashRun);
    fRun = end.End;
    // Only a string cut off at the line break with a backslash as its last byte carries on; an
    // unterminated one without it ends there and the state stays normal.
    if (end.Stop == lex::TStop::LineBreak && Before(end.End) == '\\')
        fRange = quote == '\'' ? rsContinuedApostrophe : rsContinuedQuote;
}

// From pos to three closing quotes (state back to normal) or the line break
// (state kept). A backslash takes the byte after it, unless that ends the
// line; the pairs are counted within the token, so a continuation line's
// first byte is never taken.
void TPythonHighlighter::TripleBody(std::size_t pos, unsigned char quote)
{
    static constexpr unsigned char kApostropheStops[] = {'\'', '\\', 0, '\n', '\r'};
    static constexpr unsigned char kQuoteStops[] = {'"', '\\', 0, '\n', '\r'};
    const std::string_view line = LineView();
    for (;;) {
        pos = quote == '\'' ? lex::SkipToAny(line, pos, kApostropheStops) : lex::SkipToAny(line, pos, kQuoteStops);
        const unsigned char c = At(pos);
        if (c == '\\') {
            // A backslash before the line break moves one byte only, leaving the break for its own
            // token.
            pos += IsLineBreak(At(pos + 1)) ? 1 : 2;
        } else if (c != quote) {
            break; // the line's end
        } else if (At(pos + 1) == quote && At(pos + 2) == quote) {
            fRun = pos + 3;
            fRange = rsNormal;
            return;
        } else {
            // One or two quotes short of three belong to the body and are stepped over one at a
            // time.
            ++pos;
        }
    }
    fRun = pos;
}

void TPythonHighlighter::ContinuedProc()
{
    // A continuation line that begins with its break just yields that break, and fRange is
    // unchanged, so the string stays open past an empty line.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    const unsigned char quote = QuoteOfState(fRange);
    if (fRange == rsTripleApostrophe || fRange == rsTripleQuote) {
        fTokenKind = tkTripleQuotedString;
        TripleBody(fRun, quote);
        return;
    }
    fTokenKind = tkString;
    std::size_t pos = fRun;
    std::size_t backslashes = 0;
    for (unsigned char c = At(pos);; c = At(pos)) {
        if (IsLineBreak(c)) {
            // pos is past fRun here, since a break at fRun returned earlier, so Before reads a
            // byte of this line; a trailing backslash keeps the string open for yet another line.
            if (Before(pos) != '\\')
                fRange = rsNormal;
            break;
        }
        ++pos;
        // The closing quote is part of the token; with two backslashes before it the quote closes,
        // and with one it does not.
        if (c == quote && backslashes % 2 == 0) {
            fRange = rsNormal;
            break;
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    fRun = pos;
}

TPythonHighlighter::TScan TPythonHighlighter::WordScan(std::size_t start) const
{
    const std::string_view line = LineView();
    // The first byte is already known to be a word byte.
    const std::size_t end = lex::SkipWordChars(line, start + 1);
    const std::size_t length = end - start;
    int kind = fKeywords->FindIn(line, start, end, tkIdentifier);
    // __name__ and the like, but not ____ or ___x__.
    if (kind == tkIdentifier && length >= 5 && line[start] == '_' && line[start + 1] == '_' && line[start + 2] != '_'
        && line[end - 1] == '_' && line[end - 2] == '_' && line[end - 3] != '_')
        kind = tkSystemDefined;
    return {end, kind};
}

void TPythonHighlighter::WordProc()
{
    const TScan scan = WordScan(fTokenPos);
    fTokenKind = scan.Kind;
    fRun = scan.End;
}

TPythonHighlighter::TScan TPythonHighlighter::NumberScan(std::size_t pos) const
{
    enum class TState { Start, AfterDot, FloatNeeded, Hex, Octal, ExponentFound };
    std::size_t run = pos;
    const unsigned char first = At(run++);
    int kind = tkNumber;
    TState state = TState::Start;
    // True when the byte at dot begins three dots.
    const auto ellipsisAt = [this](std::size_t dot) { return At(dot + 1) == '.' && At(dot + 2) == '.'; };

    if (first == '.') {
        // A dot with no digit after it is a symbol: one byte alone, three for an ellipsis.
        if (!IsDigit(At(run)))
            return {run + (ellipsisAt(run - 1) ? 2 : 0), tkSymbol};
        ++run;
        kind = tkFloat;
        state = TState::AfterDot;
    } else if (first == '0') {
        const unsigned char c = At(run);
        if (c == 'x' || c == 'X') {
            ++run;
            kind = tkHex;
            state = TState::Hex;
        } else if (c == '.') {
            ++run;
            kind = tkFloat;
            state = TState::AfterDot;
        } else if (IsDigit(c)) {
            ++run;
            // A second digit of 8 or 9 can only lead to a float, as in 09.5; 7 or less begins an
            // octal such as 0755.
            kind = c <= '7' ? tkOct : tkFloat;
            state = c <= '7' ? TState::Octal : TState::FloatNeeded;
        }
    }

    bool bad = false;
    for (bool going = true; going;) {
        const unsigned char c = At(run);
        const bool letter = IsLetter(c) || c == '_';
        // Setting bit 0x20 folds only the ASCII letters E, J, L and A to F onto the lower-case
        // letters tested below.
        const unsigned char lower = c | 0x20;
        enum { Continue, Stop, Take, Bad, Exponent, DotCheck } action = Stop;
        switch (state) {
        case TState::Start:
            // In a plain decimal, j is taken and makes the number a float, while any other letter
            // or underscore spoils it, as in 12abc or 10L.
            action = IsDigit(c) ? Continue
                : lower == 'e'  ? Exponent
                : lower == 'j'  ? (kind = tkFloat, Take)
                : letter        ? Bad
                : c == '.'      ? DotCheck
                                : Stop;
            break;
        case TState::AfterDot:
            action = IsDigit(c) ? Continue
                : lower == 'e'  ? Exponent
                : lower == 'j'  ? Take
                : letter        ? Bad
                : c == '.'      ? (ellipsisAt(run) ? Stop : Bad)
                                : Stop;
            break;
        case TState::FloatNeeded:
            // After 08 or 0758 the number has to become a float; anything else, even a bracket, is
            // an error, so in bad=08) the token 08 is an error.
            if (c == '.' && !ellipsisAt(run))
                action = DotCheck;
            else
                action = IsDigit(c) ? Continue : lower == 'e' ? Exponent : lower == 'j' ? Take : Bad;
            break;
        case TState::Hex:
            action = IsDigit(c) || (lower >= 'a' && lower <= 'f') ? Continue
                : lower == 'l'  ? Take
                : letter        ? Bad
                : c == '.'      ? (ellipsisAt(run) ? Stop : Bad)
                                : Stop;
            break;
        case TState::Octal:
            // An 8 or 9 turns an octal into a number that must end as a float.
            if (c >= '8' && c <= '9') {
                state = TState::FloatNeeded;
                kind = tkFloat;
                action = Continue;
            } else {
                action = IsDigit(c) ? Continue
                    : lower == 'e'  ? Exponent
                    : lower == 'j'  ? (kind = tkFloat, Take)
                    : lower == 'l'  ? Take
                    : letter        ? Bad
                    : c == '.'      ? DotCheck
                                    : Stop;
            }
            break;
        case TState::ExponentFound:
            action = IsDigit(c) ? Continue
                : lower == 'j'  ? Take
                : letter        ? Bad
                : c == '.'      ? (ellipsisAt(run) ? Stop : Bad)
                                : Stop;
            break;
        }
        switch (action) {
        case Continue: ++run; break;
        case Stop: going = false; break;
        case Take:
            ++run;
            going = false;
            break;
        case Bad:
            bad = true;
            going = false;
            break;
        case DotCheck:
            // 1... stays the number 1 before an ellipsis; otherwise the dot is taken and the
            // fraction follows.
            if (ellipsisAt(run)) {
                going = false;
            } else {
                state = TState::AfterDot;
                kind = tkFloat;
                ++run;
            }
            break;
        case Exponent:
            state = TState::ExponentFound;
            kind = tkFloat;
            // Skips the e and an optional sign, then demands a digit: 1.5e-3 passes as a float,
            // while 1e+ is an error ending after the sign.
            if (At(run + 1) == '+' || At(run + 1) == '-')
                ++run;
            ++run;
            if (!IsDigit(At(run))) {
                bad = true;
                going = false;
            }
            break;
        }
    }
    if (bad) {
        kind = tkUnknown;
        // The error swallows the rest of any word or number after it, so 12abc is one error token;
        // nothing more is taken when the next byte is outside kBadNumberChars.
        run = SkipWhile(run, kBadNumberChars);
    }
    return {run, kind};
}

} // namespace tarvel
