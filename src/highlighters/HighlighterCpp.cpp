/*
 * Tokenizes C and C++ source one line at a time, carrying multi-line constructs in fRange: a block
 * comment, a comment inside a preprocessor line, a string continued onto the next line, or a
 * directive continued by a backslash. ScanToken resumes any such construct first. Otherwise it
 * dispatches on the first character, either to a proc that moves fRun and sets fTokenKind and
 * fRange itself, or to a const scan that returns the token's end and kind. Directives are split
 * around their comments so that directive text and comment get separate tokens, with fRange
 * recording where to resume. Numbers are sorted into decimal, octal, hexadecimal, float or
 * malformed by a character-by-character walk.
 */
#include "highlighters/HighlighterCpp.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// ASCII word characters, used for double-click selection and by the number scanner to see whether
// an x runs into a word.
constexpr TCharSet kIdentChars = TCharSet::FromPattern("0-9A-Z_a-z");
// Characters that may continue a numeric literal; the number scanner decides
// which of them it really takes.
constexpr TCharSet kNumberChars = TCharSet::FromPattern("-+.0-9A-Fa-fLlUuXx");
constexpr TCharSet kHexDigits = TCharSet::FromPattern("0-9A-Fa-f");

using ascii::IsDigit;
using ascii::IsLetter;
using lex::IsLineBreak;

TKeywordTable BuildKeywords()
{
    // One flat list, every entry mapped to tkKey, including the underscore-prefixed forms; a word
    // not in it stays an identifier.
    return TKeywordTable(true,
        "__asm,__automated,__cdecl,__classid,__closure,__declspec,__dispid,__except,__export,"
        "__fastcall,__finally,__import,__int16,__int32,__int64,__int8,__pascal,__property,"
        "__published,__rtti,__stdcall,__thread,__try,_asm,_cdecl,_export,_fastcall,_import,"
        "_pascal,_stdcall,asm,auto,bool,break,case,catch,cdecl,char,class,const,const_cast,"
        "continue,default,delete,do,double,dynamic_cast,else,enum,explicit,extern,false,float,"
        "for,friend,goto,if,inline,int,interface,long,mutable,namespace,new,operator,pascal,"
        "private,protected,public,register,reinterpret_cast,return,short,signed,sizeof,static,"
        "static_cast,struct,switch,template,this,throw,true,try,typedef,typeid,typename,union,"
        "unsigned,using,virtual,void,volatile,wchar_t,while",
        TCppHighlighter::tkKey);
}

// Shared by every instance; each keeps a pointer to it.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table = BuildKeywords();
    return table;
}

} // namespace

TCppHighlighter::TScanDispatch TCppHighlighter::BuildDispatch()
{
    TScanDispatch d;
    // Two scanner styles share the table. Procs move fRun and may set fRange, while scans such as
    // IdentScan are const and return their end and kind.
    d.Set<&TCppHighlighter::StringProc>('"')
        .Set<&TCppHighlighter::CharProc>('\'')
        .Set<&TCppHighlighter::DirectiveProc>('#')
        .Set<&TCppHighlighter::SlashProc>('/')
        .Set<&TCppHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TCppHighlighter::PointProc>('.')
        .Set<&TCppHighlighter::IdentScan>(TCharSet::FromPattern("A-Za-z_"))
        .Set<&TCppHighlighter::OperatorScan>("!%&*+-:<=>^|")
        .Set<&TCppHighlighter::SymbolScan>("(),;?[]{}~");
    // Everything else (@ $ \ ` DEL and non-ASCII) is one illegal character.
    return d;
}

TCppHighlighter::TCppHighlighter()
{
    AsmAttri = AddAttribute("Assembler");
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    InvalidAttri = AddAttribute("Illegal Char");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    CharAttri = AddAttribute("Character");
    FloatAttri = AddAttribute("Float");
    HexAttri = AddAttribute("Hexadecimal");
    OctalAttri = AddAttribute("Octal");
    SpaceAttri = AddAttribute("Space", clWindow);
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    DirecAttri = AddAttribute("Preprocessor");
    BindAttributes();
    // The assembler attribute is registered for its look only: no token has it.
    BindKinds({{tkComment, "Comment"}, {tkDirective, "Preprocessor"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Illegal Char"}, {tkChar, "Character"}, {tkFloat, "Float"},
               {tkHex, "Hexadecimal"}, {tkOctal, "Octal"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // Built once for the class; every instance uses the same table.
    static const TScanDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = rsNeutral;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TCppHighlighter::IdentifierCharacters() const
{
    // Any non-ASCII byte belongs to a word, so double-click selection never
    // splits a UTF-8 character.
    return kIdentChars | TCharSet::Range(128, 255);
}

bool TCppHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

// Adds hcUserSettings to whatever the base class reports.
int TCppHighlighter::Capabilities() const { return TCustomHighlighter::Capabilities() | hcUserSettings; }

std::string TCppHighlighter::SampleSource() const
{
    // The sample shows each token kind, including an illegal '@' and hex, octal and float
    // literals.
    return "// Syntax highlighting\n"
           "#include <stdio.h>\n"
           "#define LIMIT 0x1F /* upper bound */\n"
           "\n"
           "int main(int argc, char *argv[])\n"
           "{\n"
           "    int mode = 0755;\n"
           "    double ratio = 1.5e-3;\n"
           "    char c = '\\n';\n"
           "    for (int i = 0; i < LIMIT; ++i)\n"
           "        ratio *= 2.0f;\n"
           "    @ // illegal character\n"
           "#ifdef USE_ASM\n"
           "    asm {\n"
           "        mov ax, 0x4C00\n"
           "    }\n"
           "#endif\n"
           "    printf(\"%s %c %d\\n\", argv[0], c, mode);\n"
           "    return 0;\n"
           "}";
}

void TCppHighlighter::ScanToken()
{
    // The common case first: a switch here would be a second indirect jump
    // per token.
    if (fRange == rsBlockComment || fRange == rsDirectiveComment || fRange == rsDirectiveCommentOpener) {
        BlockCommentProc();
    } else if (fRange == rsContinuedString) {
        StringContinuationProc();
    } else if (fRange == rsContinuedDirective) {
        DirectiveContinuationProc();
    } else {
        // Any state not resumed above is cleared before dispatch, so a closed construct does not
        // carry into the next token.
        fRange = rsNeutral;
        DispatchScan();
    }
}

TCppHighlighter::TScan TCppHighlighter::IdentScan(std::size_t pos) const
{
    const std::string_view line = LineView();
    // The first character is already known to start a word, so the walk begins at pos + 1. The
    // keyword table classifies the span from pos to end and falls back to tkIdentifier.
    const std::size_t end = lex::SkipWordChars(line, pos + 1);
    return {end, fKeywords->FindIn(line, pos, end, tkIdentifier)};
}

TCppHighlighter::TScan TCppHighlighter::OperatorScan(std::size_t pos) const
{
    // ScanCOperator decides how many characters the operator spans; every result is a symbol.
    return {lex::ScanCOperator(LineView(), pos), tkSymbol};
}

void TCppHighlighter::SlashProc()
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
        // Only "/=" is two characters; any other slash is a one-character symbol.
        fRun += next == '=' ? 2 : 1;
    }
}

void TCppHighlighter::BlockCommentProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkComment;
    if (fRange == rsDirectiveCommentOpener) {
        fRange = rsDirectiveComment;
        // The opener follows a directive token, so never at a line's start:
        // there it is left over from a walk abandoned on another line.
        if (fRun > 0)
            fRun += 2;
    }
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, "*/");
    fRun = end.End;
    // An unclosed comment keeps its range, rsBlockComment or rsDirectiveComment, for the next
    // line.
    if (end.Stop != lex::TStop::Closed)
        return;
    // Text after a comment inside a preprocessor line still belongs to the
    // directive.
    if (fRange == rsDirectiveComment && !LineBreakAt(fRun))
        fRange = rsContinuedDirective;
    else
        fRange = rsNeutral;
}

void TCppHighlighter::DirectiveProc()
{
    // A directive only when nothing but blanks precedes the '#' on the line.
    for (std::size_t i = 0; i < fRun; ++i) {
        // Bytes up to 32 count as blanks, so "  #if" is a directive while in "x #" the '#' is one
        // unknown character.
        if (At(i) > 32) {
            UnknownProc();
            return;
        }
    }
    ScanDirectiveBody();
}

void TCppHighlighter::DirectiveContinuationProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    // The range is cleared first because ScanDirectiveBody sets a new one only when the line
    // continues again or a comment interrupts it.
    fRange = rsNeutral;
    ScanDirectiveBody();
    // A continued line that opens with a comment has no directive text
    // before it: go straight on to the comment rather than yield an empty
    // token.
    if (fRun == fTokenPos)
        ScanToken();
}

void TCppHighlighter::ScanDirectiveBody()
{
    fTokenKind = tkDirective;
    std::size_t run = fRun;
    for (unsigned char c = At(run); !IsLineBreak(c); c = At(run)) {
        if (c == '/') {
            const unsigned char next = At(run + 1);
            if (next == '/') {
                fRun = run;
                fRange = rsNeutral;
                return;
            }
            if (next == '*') {
                fRun = run;
                fRange = rsDirectiveCommentOpener;
                return;
            }
        } else if (c == '\\' && IsLineBreak(At(run + 1))) {
            // fRun stops just past the backslash so the line break becomes its own token and
            // DirectiveContinuationProc takes over on the next line.
            fRun = run + 1;
            fRange = rsContinuedDirective;
            return;
        }
        ++run;
    }
    fRun = run;
}

void TCppHighlighter::StringProc()
{
    fTokenKind = tkString;
    // When the scanner reports the string continued onto the next line, rsContinuedString resumes
    // it there; otherwise the neutral range set by ScanToken stays.
    const lex::TScanEnd end = lex::ScanContinuedString(LineView(), fRun + 1, '"');
    fRun = end.End;
    if (end.Stop == lex::TStop::Continued)
        fRange = rsContinuedString;
}

void TCppHighlighter::StringContinuationProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkString;
    // Unlike StringProc, the scan starts at fRun itself, because the continued line has no opening
    // quote.
    const lex::TScanEnd end = lex::ScanContinuedString(LineView(), fRun, '"');
    fRun = end.End;
    fRange = end.Stop == lex::TStop::Continued ? rsContinuedString : rsNeutral;
}

void TCppHighlighter::CharProc()
{
    fTokenKind = tkChar;
    // Backslash pairs are skipped, so an escaped apostrophe does not close the literal. Only the
    // scan's end is used, and the kind is tkChar whatever it finds.
    fRun = lex::ScanQuoted(LineView(), fRun, '\'', lex::TEscape::BackslashPair).End;
}

void TCppHighlighter::PointProc()
{
    // "..." is a three-character symbol, ".5" a number, and any other period a one-character
    // symbol.
    if (At(fRun + 1) == '.' && At(fRun + 2) == '.') {
        fTokenKind = tkSymbol;
        fRun += 3;
    } else if (IsDigit(At(fRun + 1))) {
        NumberProc();
    } else {
        SymbolProc();
    }
}

bool TCppHighlighter::TokenHolds(std::size_t end, char letter) const
{
    // OR-ing 0x20 folds ASCII upper case to lower, so letter must be given in lower case. The span
    // runs from the token's start up to but not including end.
    for (std::size_t i = fTokenPos; i < end; ++i)
        if ((At(i) | 0x20) == static_cast<unsigned char>(letter))
            return true;
    return false;
}

void TCppHighlighter::NumberProc()
{
    const std::size_t start = fRun;
    const unsigned char first = At(start);
    // PointProc hands over a leading period, which already makes the literal a float.
    fTokenKind = first == '.' ? tkFloat : tkNumber;
    ++fRun;
    for (unsigned char c = At(fRun); kNumberChars.Contains(c); c = At(fRun)) {
        const unsigned char prev = Before(fRun);
        const unsigned char next = At(fRun + 1);
        switch (c) {
        case '.':
            // In "1..." the walk stops before the dots, leaving them to the symbol scanners. A
            // period in a hex literal ends it as malformed, without the period.
            if (next == '.')
                goto stopped;
            if (fTokenKind == tkHex) {
                fTokenKind = tkUnknown;
                return;
            }
            fTokenKind = tkFloat;
            break;
        case '+':
        case '-':
            // A sign belongs only to a float's exponent, as in "1.5e-3"; otherwise the number ends
            // and the sign is scanned as an operator. A sign followed by nothing numeric, as in
            // "1e+;", is taken and the literal is marked unknown.
            if (fTokenKind != tkFloat || (prev != 'E' && prev != 'e'))
                return;
            if (next != '+' && next != '-' && !IsDigit(next)) {
                ++fRun;
                fTokenKind = tkUnknown;
                return;
            }
            break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
            // Only a digit in second place after a leading 0 makes an octal, as in "0755"; a lone
            // "0" stays tkNumber.
            if (fRun == start + 1 && first == '0')
                fTokenKind = tkOctal;
            break;
        case '8':
        case '9':
            // An 8 or 9 after a leading 0 is malformed unless a hex or float form was reached
            // first, so "09" is unknown but "0.9" is a float.
            if (first == '0' && fTokenKind != tkHex && fTokenKind != tkFloat)
                fTokenKind = tkUnknown;
            break;
        case 'E':
        case 'e':
            if (fTokenKind == tkHex)
                break;
            // e is an exponent only right after a digit, only once, and only before a sign or
            // digit. When it stops the walk, the glued-letter check below marks the literal
            // unknown, as with "1ex".
            if (!IsDigit(prev))
                goto stopped;
            if (TokenHolds(fRun, 'e')) {
                fTokenKind = tkUnknown;
                return;
            }
            if (next != '+' && next != '-' && !IsDigit(next))
                goto stopped;
            fTokenKind = tkFloat;
            break;
        case 'F':
        case 'f':
            if (fTokenKind == tkHex)
                break;
            // A second f is malformed, and after an L in a float the walk stops, so "1.0lf" ends
            // up unknown. Otherwise f makes even an integer a float, so "2f" is tkFloat.
            if (TokenHolds(fRun, 'f')) {
                fTokenKind = tkUnknown;
                return;
            }
            if (fTokenKind == tkFloat && (prev == 'L' || prev == 'l'))
                goto stopped;
            fTokenKind = tkFloat;
            break;
        case 'L':
        case 'l':
            // LL is a valid suffix; a third L is not.
            if (TokenHolds(fRun - 1, 'l')) {
                fTokenKind = tkUnknown;
                return;
            }
            // F then L in a float stops the walk, and the glued-letter check then marks the
            // literal unknown.
            if (fTokenKind == tkFloat && (prev == 'F' || prev == 'f'))
                goto stopped;
            break;
        case 'U':
        case 'u':
            // A float takes no u, and a second u is malformed; "10u" and "10UL" stay numbers.
            if (fTokenKind == tkFloat)
                goto stopped;
            if (TokenHolds(fRun, 'u')) {
                fTokenKind = tkUnknown;
                return;
            }
            break;
        case 'X':
        case 'x':
            // x counts only as the second character after a leading 0 with a hex digit next, as in
            // "0x1F". A bare "0x" followed by a non-word character is taken whole and marked
            // unknown.
            if (fRun == start + 1 && first == '0' && kHexDigits.Contains(next)) {
                fTokenKind = tkHex;
                break;
            }
            if (kIdentChars.Contains(next))
                goto stopped;
            if ((At(start + 1) | 0x20) == 'x') {
                ++fRun;
                fTokenKind = tkUnknown;
            }
            goto stopped;
        default: // A-D a-d
            // A to D are digits only in hex; elsewhere they end the walk and the glued-letter
            // check marks the literal unknown, as with "12a".
            if (fTokenKind != tkHex)
                goto stopped;
            break;
        }
        ++fRun;
    }
// Reached only by the loop's end or a goto; the early returns above keep the kind they set.
stopped:
    // A literal glued to a word is malformed; the word is scanned on its own.
    if (IsLetter(At(fRun)) || At(fRun) == '_')
        fTokenKind = tkUnknown;
}

} // namespace tarvel
