#include "highlighters/HighlighterCS.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// Reported by IdentifierCharacters: ASCII only, without the high bytes the assembly and batch
// lexers add.
constexpr TCharSet kIdentChars = TCharSet::FromPattern("0-9A-Z_a-z");
// The characters a number may continue with after its first digit: hex letters and the L, U and X
// markers in either case, as in 0x10, 10UL or 1.5f.
constexpr TCharSet kNumberChars = TCharSet::FromPattern(".0-9A-FLUXa-flux");

using lex::IsLineBreak;

const TKeywordTable &Keywords()
{
    // The true flag makes lookups case-sensitive: class is reserved, Class is an identifier.
    static const TKeywordTable table(true, TCSHighlighter::kReservedWords, TCSHighlighter::tkKey);
    return table;
}

} // namespace

TCSHighlighter::TDispatch TCSHighlighter::BuildDispatch()
{
    TDispatch d;
    // '@' has its own illegal scanner, so a verbatim string such as @"C:\Temp" shows the '@' as
    // illegal, followed by an ordinary string.
    d.Set<&TCSHighlighter::StringProc>('"')
        .Set<&TCSHighlighter::CharProc>('\'')
        .Set<&TCSHighlighter::DirectiveProc>('#')
        .Set<&TCSHighlighter::SlashProc>('/')
        .Set<&TCSHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TCSHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TCSHighlighter::IllegalProc>('@')
        .Set<&TCSHighlighter::OperatorProc>("!%*=^&+-:<>|")
        .Set<&TCSHighlighter::PointProc>('.')
        .Set<&TCSHighlighter::SymbolProc>("(),;?[]{}~");
    // $ \ ` DEL and every non-ASCII character are illegal, one token each.
    return d;
}

TCSHighlighter::TCSHighlighter()
{
    AsmAttri = AddAttribute("Assembler");
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    InvalidAttri = AddAttribute("Illegal Char");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space", clWindow);
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    DirecAttri = AddAttribute("Preprocessor");
    BindAttributes();
    // The assembler attribute is registered for its look only: no token has it.
    BindKinds({{tkComment, "Comment"}, {tkDirective, "Preprocessor"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Illegal Char"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = rsNeutral;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TCSHighlighter::IdentifierCharacters() const { return kIdentChars; }

bool TCSHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

int TCSHighlighter::Capabilities() const { return TCustomHighlighter::Capabilities() | hcUserSettings; }

std::string TCSHighlighter::SampleSource() const
{
    return "/* Syntax Highlighting */\r\n"
           "#region Sample\r\n"
           "public static int Compute(string text, int limit)\r\n"
           "{\r\n"
           "    // Count the letters, stop at the limit\r\n"
           "    int count = -1;\r\n"
           "    char stop = '.';\r\n"
           "    foreach (char c in text)\r\n"
           "    {\r\n"
           "        if (c == stop)\r\n"
           "            break;\r\n"
           "        if (char.IsLetter(c))\r\n"
           "            count += 1;\r\n"
           "    }\r\n"
           "    string path = @\"C:\\Temp\";\r\n"
           "    Console.WriteLine(\"Letters: {0}\", count);\r\n"
           "    if (count > limit)\r\n"
           "    {\r\n"
           "        count = limit;\r\n"
           "        Console.WriteLine(\"Limited to \" + limit.ToString());\r\n"
           "    }\r\n"
           "    return count * 0x10;\r\n"
           "}";
}

void TCSHighlighter::ScanToken()
{
    // All three comment states resume the same scanner; BlockCommentProc tells them apart.
    if (fRange == rsBlockComment || fRange == rsDirectiveComment || fRange == rsDirectiveCommentOpener) {
        BlockCommentProc();
    } else if (fRange == rsContinuedString) {
        StringContinuationProc();
    } else if (fRange == rsContinuedDirective) {
        DirectiveContinuationProc();
    } else {
        // Clears any state not resumed above before dispatching, so a fresh token starts neutral.
        fRange = rsNeutral;
        Dispatch();
    }
}

void TCSHighlighter::WordProc()
{
    const TKeywordTable &keywords = *fKeywords;
    const std::string_view line = LineView();
    const std::size_t end = lex::SkipWordChars(line, fRun + 1);
    fTokenKind = keywords.FindIn(line, fRun, end, tkIdentifier);
    fRun = end;
}

void TCSHighlighter::IllegalProc()
{
    fTokenKind = tkUnknown;
    ++fRun;
}

void TCSHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TCSHighlighter::OperatorProc()
{
    fTokenKind = tkSymbol;
    fRun = lex::ScanCOperator(LineView(), fRun);
}

void TCSHighlighter::PointProc()
{
    fTokenKind = tkSymbol;
    // '...' is one three-character symbol; '..' is two single dots, and '.5' is a dot followed by
    // the number 5.
    fRun += At(fRun + 1) == '.' && At(fRun + 2) == '.' ? 3 : 1;
}

void TCSHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TCSHighlighter::SlashProc()
{
    const unsigned char next = At(fRun + 1);
    if (next == '*') {
        fTokenKind = tkComment;
        const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun + 2, "*/");
        fRun = end.End;
        fRange = end.Stop == lex::TStop::Closed ? rsNeutral : rsBlockComment;
    } else if (next == '/') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
    } else {
        fTokenKind = tkSymbol;
        fRun += next == '=' ? 2 : 1;
    }
}

void TCSHighlighter::BlockCommentProc()
{
    // At a line break the state is kept, so the comment resumes on the next line.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkComment;
    std::size_t body = fRun;
    if (fRange == rsDirectiveCommentOpener) {
        fRange = rsDirectiveComment;
        // The search for the closer starts past the opener, so "/*/" stays
        // open.
        body += 2;
    }
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), body, "*/");
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        // Text after a comment inside a preprocessor line still belongs to
        // the directive.
        fRange = fRange == rsDirectiveComment ? rsContinuedDirective : rsNeutral;
}

void TCSHighlighter::DirectiveProc() { ScanDirectiveBody(fRun + 1); }

void TCSHighlighter::DirectiveContinuationProc()
{
    if (LineBreakAt(fRun)) {
        // The directive goes on past the line's end only behind a trailing
        // backslash of this line; an empty line ends it.
        const bool continued = fRun > 0 && Before(fRun) == '\\';
        LineBreakProc();
        fRange = continued ? rsContinuedDirective : rsNeutral;
        return;
    }
    ScanDirectiveBody(fRun);
    // A continued line that opens with a comment has no directive text
    // before it: go straight on to the comment rather than yield an empty
    // token.
    if (fRun == fTokenPos)
        ScanToken();
}

void TCSHighlighter::ScanDirectiveBody(std::size_t pos)
{
    fTokenKind = tkDirective;
    fRange = rsNeutral;
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(pos)) {
        if (c == '/') {
            const unsigned char next = At(pos + 1);
            if (next == '/')
                break;
            if (next == '*') {
                fRange = rsDirectiveCommentOpener;
                break;
            }
        } else if (c == '\\' && IsLineBreak(At(pos + 1))) {
            // The backslash stays in this token, which is what DirectiveContinuationProc checks
            // with Before.
            ++pos;
            fRange = rsContinuedDirective;
            break;
        }
        ++pos;
    }
    fRun = pos;
}

void TCSHighlighter::StringProc()
{
    fTokenKind = tkString;
    const lex::TScanEnd end = lex::ScanContinuedString(LineView(), fRun + 1, '"');
    fRun = end.End;
    // Only a continued string changes the state; otherwise fRange stays neutral, as ScanToken left
    // it.
    if (end.Stop == lex::TStop::Continued)
        fRange = rsContinuedString;
}

void TCSHighlighter::StringContinuationProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkString;
    const lex::TScanEnd end = lex::ScanContinuedString(LineView(), fRun, '"');
    fRun = end.End;
    fRange = end.Stop == lex::TStop::Continued ? rsContinuedString : rsNeutral;
}

void TCSHighlighter::CharProc()
{
    // A trailing backslash continues nothing here.
    fTokenKind = tkString;
    // The stop reason is dropped, so fRange stays neutral even when the scan reports a
    // continuation.
    fRun = lex::ScanContinuedString(LineView(), fRun + 1, '\'').End;
}

} // namespace tarvel
