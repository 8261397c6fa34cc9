/*
 * Scans Object Pascal one token per call. ScanToken resumes an open ANSI comment, brace comment or
 * directive from fRange; otherwise it dispatches on the first byte to a scanner that sets
 * fTokenKind and moves fRun past the token. Words are found in one keyword table shared by all
 * instances, whose tag indexes kKeywords. A found word becomes a keyword only when the language
 * version, the package flag and the property or exports context in fRange allow it, and some
 * keywords then change fRange. After asm, ReportedKind shows code tokens as assembler until end,
 * and comments opened there have Asm states that lead back to rsAsm.
 */
#include "highlighters/HighlighterPas.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

#include <array>
#include <iterator>

namespace tarvel {

namespace {

constexpr TColor kNone = clNone;

constexpr TCharSet kIdentChars = TCharSet::FromPattern("0-9A-Z_a-z");
constexpr TCharSet kHexDigits = TCharSet::FromPattern("0-9A-Fa-f");
// After '#' the scan takes hex digits and '$', so #$0D is one character token and #13#10 is two,
// since the second '#' starts a new token.
constexpr TCharSet kCharCodeChars = kHexDigits | TCharSet::FromPattern("$");

// When a word counts as a keyword.
enum TKeywordCondition {
    kcAlways,
    kcProperty,           // inside a property declaration
    kcPropertyOrExports,  // inside a property declaration or an exports clause
    kcExports,            // inside an exports clause
    kcPackage,            // in a package source
};

// What a keyword does to the line state.
enum TKeywordAction { kaNone, kaAsm, kaEnd, kaProperty, kaExports };

// A word is a keyword only when condition holds and the chosen version is at least since; only
// then does action change fRange.
struct TKeywordInfo {
    const char *word;
    TKeywordCondition condition;
    TDelphiVersion since;
    TKeywordAction action;
};

// A row's position is its tag in the keyword table, which IdentProc uses to read the row back.
constexpr TKeywordInfo kKeywords[] = {
    {"absolute", kcAlways, dvDelphi1, kaNone},
    {"abstract", kcAlways, dvDelphi1, kaNone},
    {"and", kcAlways, dvDelphi1, kaNone},
    {"array", kcAlways, dvDelphi1, kaNone},
    {"as", kcAlways, dvDelphi1, kaNone},
    {"assembler", kcAlways, dvDelphi1, kaNone},
    {"begin", kcAlways, dvDelphi1, kaNone},
    {"case", kcAlways, dvDelphi1, kaNone},
    {"class", kcAlways, dvDelphi1, kaNone},
    {"const", kcAlways, dvDelphi1, kaNone},
    {"constructor", kcAlways, dvDelphi1, kaNone},
    {"default", kcAlways, dvDelphi1, kaNone},
    {"destructor", kcAlways, dvDelphi1, kaNone},
    {"div", kcAlways, dvDelphi1, kaNone},
    {"do", kcAlways, dvDelphi1, kaNone},
    {"downto", kcAlways, dvDelphi1, kaNone},
    {"dynamic", kcAlways, dvDelphi1, kaNone},
    {"else", kcAlways, dvDelphi1, kaNone},
    {"except", kcAlways, dvDelphi1, kaNone},
    {"export", kcAlways, dvDelphi1, kaNone},
    {"external", kcAlways, dvDelphi1, kaNone},
    {"far", kcAlways, dvDelphi1, kaNone},
    {"file", kcAlways, dvDelphi1, kaNone},
    {"finally", kcAlways, dvDelphi1, kaNone},
    {"for", kcAlways, dvDelphi1, kaNone},
    {"forward", kcAlways, dvDelphi1, kaNone},
    {"function", kcAlways, dvDelphi1, kaNone},
    {"goto", kcAlways, dvDelphi1, kaNone},
    {"if", kcAlways, dvDelphi1, kaNone},
    {"implementation", kcAlways, dvDelphi1, kaNone},
    {"in", kcAlways, dvDelphi1, kaNone},
    {"inherited", kcAlways, dvDelphi1, kaNone},
    {"initialization", kcAlways, dvDelphi1, kaNone},
    {"inline", kcAlways, dvDelphi1, kaNone},
    {"interface", kcAlways, dvDelphi1, kaNone},
    {"is", kcAlways, dvDelphi1, kaNone},
    {"label", kcAlways, dvDelphi1, kaNone},
    {"library", kcAlways, dvDelphi1, kaNone},
    {"message", kcAlways, dvDelphi1, kaNone},
    {"mod", kcAlways, dvDelphi1, kaNone},
    {"near", kcAlways, dvDelphi1, kaNone},
    {"nil", kcAlways, dvDelphi1, kaNone},
    {"not", kcAlways, dvDelphi1, kaNone},
    {"object", kcAlways, dvDelphi1, kaNone},
    {"of", kcAlways, dvDelphi1, kaNone},
    {"on", kcAlways, dvDelphi1, kaNone},
    {"or", kcAlways, dvDelphi1, kaNone},
    {"out", kcAlways, dvDelphi1, kaNone},
    {"override", kcAlways, dvDelphi1, kaNone},
    {"packed", kcAlways, dvDelphi1, kaNone},
    {"pascal", kcAlways, dvDelphi1, kaNone},
    {"private", kcAlways, dvDelphi1, kaNone},
    {"procedure", kcAlways, dvDelphi1, kaNone},
    {"program", kcAlways, dvDelphi1, kaNone},
    {"protected", kcAlways, dvDelphi1, kaNone},
    {"public", kcAlways, dvDelphi1, kaNone},
    {"published", kcAlways, dvDelphi1, kaNone},
    {"raise", kcAlways, dvDelphi1, kaNone},
    {"record", kcAlways, dvDelphi1, kaNone},
    {"register", kcAlways, dvDelphi1, kaNone},
    {"repeat", kcAlways, dvDelphi1, kaNone},
    {"set", kcAlways, dvDelphi1, kaNone},
    {"shl", kcAlways, dvDelphi1, kaNone},
    {"shr", kcAlways, dvDelphi1, kaNone},
    {"string", kcAlways, dvDelphi1, kaNone},
    {"then", kcAlways, dvDelphi1, kaNone},
    {"to", kcAlways, dvDelphi1, kaNone},
    {"try", kcAlways, dvDelphi1, kaNone},
    {"type", kcAlways, dvDelphi1, kaNone},
    {"unit", kcAlways, dvDelphi1, kaNone},
    {"until", kcAlways, dvDelphi1, kaNone},
    {"uses", kcAlways, dvDelphi1, kaNone},
    {"var", kcAlways, dvDelphi1, kaNone},
    {"virtual", kcAlways, dvDelphi1, kaNone},
    {"while", kcAlways, dvDelphi1, kaNone},
    {"with", kcAlways, dvDelphi1, kaNone},
    {"xor", kcAlways, dvDelphi1, kaNone},

    {"asm", kcAlways, dvDelphi1, kaAsm},
    {"end", kcAlways, dvDelphi1, kaEnd},
    {"property", kcAlways, dvDelphi1, kaProperty},
    {"exports", kcAlways, dvDelphi1, kaExports},

    {"cdecl", kcAlways, dvDelphi2, kaNone},
    {"stdcall", kcAlways, dvDelphi2, kaNone},
    {"finalization", kcAlways, dvDelphi2, kaNone},

    {"safecall", kcAlways, dvDelphi3, kaNone},
    {"dispid", kcAlways, dvDelphi3, kaNone},
    {"threadvar", kcAlways, dvDelphi3, kaNone},
    {"automated", kcAlways, dvDelphi3, kaNone},
    {"dispinterface", kcAlways, dvDelphi3, kaNone},
    {"resourcestring", kcAlways, dvDelphi3, kaNone},
    {"stringresource", kcAlways, dvDelphi3, kaNone},

    {"overload", kcAlways, dvDelphi4, kaNone},
    {"reintroduce", kcAlways, dvDelphi4, kaNone},

    {"deprecated", kcAlways, dvDelphi6, kaNone},
    {"platform", kcAlways, dvDelphi6, kaNone},

    {"final", kcAlways, dvDelphi8, kaNone},
    {"sealed", kcAlways, dvDelphi8, kaNone},
    {"helper", kcAlways, dvDelphi8, kaNone},
    {"operator", kcAlways, dvDelphi8, kaNone},

    {"read", kcProperty, dvDelphi1, kaNone},
    {"write", kcProperty, dvDelphi1, kaNone},
    {"stored", kcProperty, dvDelphi1, kaNone},
    {"nodefault", kcProperty, dvDelphi1, kaNone},
    {"readonly", kcProperty, dvDelphi3, kaNone},
    {"writeonly", kcProperty, dvDelphi3, kaNone},
    {"implements", kcProperty, dvDelphi4, kaNone},
    {"index", kcPropertyOrExports, dvDelphi1, kaNone},
    {"name", kcExports, dvDelphi1, kaNone},

    {"package", kcPackage, dvDelphi1, kaNone},
    {"contains", kcPackage, dvDelphi1, kaNone},
    {"requires", kcPackage, dvDelphi1, kaNone},
};

// Tag of each word is its index in kKeywords.
TKeywordTable BuildKeywords()
{
    TKeywordTable t(false);
    for (std::size_t i = 0; i < std::size(kKeywords); ++i)
        t.Add(kKeywords[i].word, static_cast<int>(i));
    return t;
}

// Shared by every instance; each keeps a pointer to it.
const TKeywordTable &Keywords()
{
    // Built on first use; C++ runs a function-local static initialiser once, even with concurrent
    // callers.
    static const TKeywordTable table = BuildKeywords();
    return table;
}

// Nine names for the nine TDelphiVersion values in enum order, so a position in the
// ListUserSettings list is the index ApplyUserSettings takes.
constexpr const char *kVersionNames[] = {
    "Delphi 1", "Delphi 2", "Delphi 3", "Delphi 4", "Delphi 5",
    "Delphi 6", "Delphi 7", "Delphi 8", "Delphi 2005",
};

// Only the plain asm state counts; the comment and directive states opened inside asm carry asm
// only so they can return to rsAsm when they close.
bool IsAsmRange(TLineState range)
{
    return range == TPasHighlighter::rsAsm;
}

} // namespace

// Binds kinds to attributes by name; tkUnknown, which '|' produces here, shares the Symbol
// attribute.
TPasHighlighter::TPasHighlighter()
{
    AsmAttri = AddAttribute("Assembler");
    CommentAttri = AddAttribute("Comment", kNone, kNone, fsItalic);
    DirectiveAttri = AddAttribute("Preprocessor", kNone, kNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", kNone, kNone, fsBold);
    NumberAttri = AddAttribute("Number");
    FloatAttri = AddAttribute("Float");
    HexAttri = AddAttribute("Hexadecimal");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    CharAttri = AddAttribute("Character");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkAsm, "Assembler"}, {tkComment, "Comment"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Symbol"}, {tkFloat, "Float"}, {tkHex, "Hexadecimal"},
               {tkDirective, "Preprocessor"}, {tkChar, "Character"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = rsNeutral;
    SetDefaultFilter(BuiltInFilter());
}

std::string TPasHighlighter::ClassLanguageName()
{
    return "Object Pascal";
}

std::string TPasHighlighter::BuiltInFilter()
{
    return "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc";
}

std::string TPasHighlighter::LanguageName() const
{
    return ClassLanguageName();
}

bool TPasHighlighter::FilterIsCustom() const
{
    return DefaultFilter() != BuiltInFilter();
}

int TPasHighlighter::Capabilities() const
{
    return TCustomHighlighter::Capabilities() | hcUserSettings;
}

// SymbolProc takes the printable range 33 to 126 first, and the later entries name the bytes with
// a scanner of their own; '=', '+', ',' and the other single bytes stay symbols.
TPasHighlighter::TDispatch TPasHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TPasHighlighter::SymbolProc>(TCharSet::Range(33, 126))
        .Set<&TPasHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TPasHighlighter::IdentProc>(TCharSet::FromPattern("A-Za-z_"))
        .Set<&TPasHighlighter::CharProc>('#')
        .Set<&TPasHighlighter::HexProc>('$')
        .Set<&TPasHighlighter::StringProc>('\'')
        .Set<&TPasHighlighter::RoundOpenProc>('(')
        .Set<&TPasHighlighter::PointProc>('.')
        .Set<&TPasHighlighter::SlashProc>('/')
        .Set<&TPasHighlighter::ColonOrGreaterProc>(":>")
        .Set<&TPasHighlighter::SemicolonProc>(';')
        .Set<&TPasHighlighter::LowerProc>('<')
        .Set<&TPasHighlighter::AddressProc>('@')
        .Set<&TPasHighlighter::BraceOpenProc>('{')
        .Set<&TPasHighlighter::UnknownProc>('|');
    return d;
}

// Returns without a notification when nothing changes. A version below Delphi 3 clears the package
// flag, and SetPackageSource raises the version when the flag is set, so a package source is at
// Delphi 3 or later after either setter.
void TPasHighlighter::SetDelphiVersion(TDelphiVersion value)
{
    if (value == fDelphiVersion)
        return;
    fDelphiVersion = value;
    if (fDelphiVersion < dvDelphi3)
        fPackageSource = false;
    NotifyChange(this);
}

// Clearing the flag leaves the version alone; one NotifyChange covers both fields.
void TPasHighlighter::SetPackageSource(bool value)
{
    if (value == fPackageSource)
        return;
    fPackageSource = value;
    if (fPackageSource && fDelphiVersion < dvDelphi3)
        fDelphiVersion = dvDelphi3;
    NotifyChange(this);
}

// The index is a position in the ListUserSettings list, so 2 selects dvDelphi3; an index outside 0
// to dvDelphi2005 changes nothing and returns false.
bool TPasHighlighter::ApplyUserSettings(int index)
{
    if (index < 0 || index > dvDelphi2005)
        return false;
    SetDelphiVersion(static_cast<TDelphiVersion>(index));
    return true;
}

void TPasHighlighter::ListUserSettings(std::vector<std::string> &list) const
{
    list.assign(std::begin(kVersionNames), std::end(kVersionNames));
}

TCharSet TPasHighlighter::IdentifierCharacters() const
{
    // Non-ASCII bytes belong to words so a word never ends inside a UTF-8 character.
    return kIdentChars | TCharSet::Range(128, 255);
}

std::string TPasHighlighter::SampleSource() const
{
    return "{ Syntax highlighting }\n"
           "{$R+}\n"
           "procedure TForm1.Button1Click(Sender: TObject);\n"
           "var\n"
           "  Number, I, X: Integer;\n"
           "begin\n"
           "  Number := 123 + $FF + Trunc(12.5e-3);\n"
           "  Caption := 'The number is ' + IntToStr(Number) + #13#10;\n"
           "  for I := 0 to Number do\n"
           "  begin\n"
           "    Inc(X); (* ANSI comment *)\n"
           "    Dec(X); // line comment\n"
           "    X := X | 1; // | is no Pascal symbol\n"
           "  end;\n"
           "  asm\n"
           "    MOV AX,1234H\n"
           "    MOV Number,AX\n"
           "  end;\n"
           "end;\n";
}

// --- token protocol ---------------------------------------------------------

void TPasHighlighter::ScanToken()
{
    // Cleared for every token, so only the asm word that IdentProc flags escapes the assembler
    // kind.
    fAsmStart = false;
    // Tested before the dispatch: a switch here would be a second indirect
    // jump per token.
    constexpr unsigned kAnsi = 1u << rsAnsiComment | 1u << rsAnsiCommentAsm;
    constexpr unsigned kBrace = 1u << rsBraceComment | 1u << rsBraceCommentAsm | 1u << rsDirective
        | 1u << rsDirectiveAsm;
    // Each state becomes one bit for the two mask tests, and a state outside 0 to 31 gets no bit
    // and reaches Dispatch. rsDirectiveAsm, 9, gives bit 9, which kBrace holds, so the directive
    // continues; rsNeutral, rsAsm, rsProperty and rsExports reach Dispatch.
    const unsigned range = fRange >= 0 && fRange < 32 ? 1u << fRange : 0;
    if (range & kAnsi)
        AnsiCommentProc();
    else if (range & kBrace)
        BraceCommentProc();
    else
        Dispatch();
}

// Reads fRange after the scan, so the end that closes an asm block already sees rsNeutral and
// stays a keyword. Inside the block, identifiers, symbols, numbers, strings and keywords such as
// and show as assembler; comments, directives, spaces and the null token keep their kind.
int TPasHighlighter::ReportedKind() const
{
    const int kind = ScannedKind();
    if (!fAsmStart && IsAsmRange(fRange) && kind != tkComment && kind != tkNull && kind != tkSpace
        && kind != tkDirective)
        return tkAsm;
    return kind;
}

// --- scanners ---------------------------------------------------------------

void TPasHighlighter::CharProc()
{
    // Starts after the '#'; a '#' with no hex digit or '$' after it is a one-byte token.
    fTokenKind = tkChar;
    fRun = SkipWhile(fRun + 1, kCharCodeChars);
}

void TPasHighlighter::HexProc()
{
    fTokenKind = tkHex;
    fRun = SkipWhile(fRun + 1, kHexDigits);
}

void TPasHighlighter::StringProc()
{
    fTokenKind = tkString;
    // A doubled apostrophe stays inside, so 'it''s' is one token; no range is set, so a string
    // never continues on the next line.
    fRun = lex::ScanQuoted(LineView(), fRun, '\'', lex::TEscape::Doubled).End;
}

void TPasHighlighter::RoundOpenProc()
{
    ++fRun;
    switch (At(fRun)) {
    case '*':
        // The range is set before scanning, so a comment left open at the line end continues
        // through ScanToken on the next line.
        fRange = IsAsmRange(fRange) ? rsAnsiCommentAsm : rsAnsiComment;
        fTokenKind = tkComment;
        ++fRun;
        // At the line end the token is just (*, because AnsiCommentProc would emit the line break
        // instead; the body scan starts after the '*', so (*) does not close.
        if (!LineBreakAt(fRun))
            AnsiCommentProc();
        break;
    case '.':
        fTokenKind = tkSymbol;
        ++fRun;
        break;
    default:
        fTokenKind = tkSymbol;
        break;
    }
}

void TPasHighlighter::PointProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
    if (At(fRun) == ')' || At(fRun) == '.')
        ++fRun;
}

void TPasHighlighter::SlashProc()
{
    ++fRun;
    // // is a comment only from Delphi 2 on; in Delphi 1 each slash is a one-byte symbol. The
    // comment runs to the line end and sets no range.
    if (At(fRun) == '/' && fDelphiVersion >= dvDelphi2) {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
    } else {
        fTokenKind = tkSymbol;
    }
}

// Tracing 12.5e-3: the dot is followed by 5, so the kind becomes float; the minus follows e in a
// float, so it joins; the next non-digit ends the token. For 1..9 the second dot stops the token
// at 1, and in 1.5-2 the minus follows 5 and ends it. An E alone makes 1E5 a float.
void TPasHighlighter::NumberProc()
{
    int kind = tkNumber;
    std::size_t run = fRun + 1;
    for (;; ++run) {
        const unsigned char c = At(run);
        if (c >= '0' && c <= '9')
            continue;
        if (c == '.') {
            if (At(run + 1) == '.') // a range such as 1..9
                break;
            kind = tkFloat;
        } else if (c == 'E' || c == 'e') {
            kind = tkFloat;
        } else if (c == '+' || c == '-') {
            const unsigned char prev = Before(run);
            if (kind != tkFloat || (prev != 'E' && prev != 'e'))
                break;
        } else {
            break;
        }
    }
    fTokenKind = kind;
    fRun = run;
}

void TPasHighlighter::ColonOrGreaterProc()
{
    // := and >= take two bytes; any other ':' or '>' takes one.
    fTokenKind = tkSymbol;
    ++fRun;
    if (At(fRun) == '=')
        ++fRun;
}

void TPasHighlighter::LowerProc()
{
    // <= and <> take two bytes.
    fTokenKind = tkSymbol;
    ++fRun;
    if (At(fRun) == '=' || At(fRun) == '>')
        ++fRun;
}

void TPasHighlighter::AddressProc()
{
    // @@ takes two bytes.
    fTokenKind = tkSymbol;
    ++fRun;
    if (At(fRun) == '@')
        ++fRun;
}

// A semicolon ends a property declaration or exports clause: in property Count: Integer read
// FCount; the word read is a keyword only before the ';'. Any other state stays, asm included.
void TPasHighlighter::SemicolonProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
    if (fRange == rsProperty || fRange == rsExports)
        fRange = rsNeutral;
}

void TPasHighlighter::AnsiCommentProc()
{
    // With the comment still open at a line end, it emits the line break and keeps fRange, so the
    // next line starts inside the comment.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkComment;
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, "*)");
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        fRange = fRange == rsAnsiCommentAsm ? rsAsm : rsNeutral;
}

// {$ opens a directive and a plain { a comment, each with an asm twin chosen from the current
// state; the scan then starts at the brace, so {} closes at once.
void TPasHighlighter::BraceOpenProc()
{
    const bool inAsm = IsAsmRange(fRange);
    if (At(fRun + 1) == '$')
        fRange = inAsm ? rsDirectiveAsm : rsDirective;
    else
        fRange = inAsm ? rsBraceCommentAsm : rsBraceComment;
    BraceCommentProc();
}

void TPasHighlighter::BraceCommentProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = (fRange == rsDirective || fRange == rsDirectiveAsm) ? tkDirective : tkComment;
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, "}");
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        fRange = (fRange == rsBraceCommentAsm || fRange == rsDirectiveAsm) ? rsAsm : rsNeutral;
}

// A word missing from the table, or failing the version, context or package test, stays an
// identifier: read outside a property, name outside exports, overload under Delphi 3.
void TPasHighlighter::IdentProc()
{
    const TKeywordTable &keywords = *fKeywords;
    const std::size_t end = lex::SkipWordChars(LineView(), fRun + 1);
    const int tag = keywords.FindIn(LineView(), fRun, end);
    fRun = end;
    fTokenKind = tkIdentifier;
    if (tag < 0)
        return;

    const TKeywordInfo &kw = kKeywords[tag];
    if (fDelphiVersion < kw.since)
        return;
    switch (kw.condition) {
    case kcAlways: break;
    case kcProperty:
        if (fRange != rsProperty)
            return;
        break;
    case kcPropertyOrExports:
        if (fRange != rsProperty && fRange != rsExports)
            return;
        break;
    case kcExports:
        if (fRange != rsExports)
            return;
        break;
    case kcPackage:
        if (!fPackageSource)
            return;
        break;
    }
    // Only a qualified keyword acts; end sets rsNeutral whether fRange was asm, property or
    // exports.
    fTokenKind = tkKey;
    switch (kw.action) {
    case kaNone: break;
    case kaAsm:
        fRange = rsAsm;
        // Lets ReportedKind show asm itself as a keyword, though fRange is already rsAsm.
        fAsmStart = true;
        break;
    case kaEnd: fRange = rsNeutral; break;
    case kaProperty: fRange = rsProperty; break;
    case kaExports: fRange = rsExports; break;
    }
}

void TPasHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

} // namespace tarvel
