/*
 * Tokenizes CORBA IDL one line at a time through a first-byte dispatch table built once. Words are
 * looked up in one table that tags data types and other reserved words with kinds of their own.
 * Only a block comment carries over a line: ScanToken hands an open rsBlockComment straight to
 * BlockCommentProc and resets fRange to rsNormal before any other token, so a string's open state
 * never outlives its own token.
 */
#include "highlighters/HighlighterIdl.h"

#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

constexpr TCharSet kNumberChars = TCharSet::FromPattern(".0-9Ee");
constexpr TCharTable kWordChars(TCharSet::FromPattern("A-Z_a-z"));
// A preprocessor word runs to the first blank; other control bytes belong to it.
constexpr TCharTable kPreprocessorChars(TCharSet::Range(1, 255) - TCharSet::FromPattern("\t\n\r "));

const TKeywordTable &Keywords()
{
    // Both lists go into one table, each word tagged with the kind it should produce; the table is
    // built on first use and shared.
    static const TKeywordTable table = [] {
        TKeywordTable t(true);
        t.AddList(TIdlHighlighter::kDatatypes, TIdlHighlighter::tkDatatype);
        t.AddList(TIdlHighlighter::kReservedWords, TIdlHighlighter::tkKey);
        return t;
    }();
    return table;
}

} // namespace

TIdlHighlighter::TDispatch TIdlHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TIdlHighlighter::QuoteProc>('"')
        .Set<&TIdlHighlighter::ApostropheProc>('\'')
        .Set<&TIdlHighlighter::PreprocessorProc>('#')
        .Set<&TIdlHighlighter::SlashProc>('/')
        .Set<&TIdlHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TIdlHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TIdlHighlighter::SymbolProc>("()*+,-.:;<=>?[\\]{}");
    // ! $ % & @ ^ ` | ~ DEL and every non-ASCII character stay unknown.
    return d;
}

TIdlHighlighter::TIdlHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Navy, clNone, fsItalic);
    DatatypeAttri = AddAttribute("Data Type", Teal, clNone, fsBold);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number", Blue);
    PreprocessorAttri = AddAttribute("Preprocessor", Red);
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String", Blue);
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    // Unknown bytes are drawn with the Identifier attribute.
    BindKinds({{tkComment, "Comment"}, {tkDatatype, "Data Type"}, {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"}, {tkNumber, "Number"}, {tkPreprocessor, "Preprocessor"},
               {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TIdlHighlighter::IdentifierCharacters() const
{
    // No digits. Every non-ASCII byte, so a word never ends inside a UTF-8
    // character.
    return TCharSet::FromPattern("A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TIdlHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TIdlHighlighter::SampleSource() const
{
    return "/* Bank account service,\r\n"
           "   version 2 */\r\n"
           "#include <orb.idl>\r\n"
           "#define BANK_IDL\r\n"
           "\r\n"
           "const long MaxAccounts = 1000;\r\n"
           "const double Rate = 2.5e-2;\r\n"
           "\r\n"
           "module Bank {\r\n"
           "    // one operation, raising on a closed account\r\n"
           "    interface Account2 : Object {\r\n"
           "        readonly attribute wstring owner;\r\n"
           "        void deposit(in unsigned long amount, out string receipt) raises (Closed);\r\n"
           "    };\r\n"
           "    const char Sep = '/'; const string Note = \"say \\\"hi\\\"\" @ \xC2\xA7;\r\n"
           "};";
}

void TIdlHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
}

void TIdlHighlighter::WordProc()
{
    // Letters and '_' only: Interface2 is a word and a number.
    WordToken(*fKeywords, SkipWhile(fRun + 1, kWordChars));
}

void TIdlHighlighter::StringBody(unsigned char delim, lex::TEscape escape, TRangeState open)
{
    // A backslash last on the line is taken and ends the string there.
    fTokenKind = tkString;
    const lex::TScanEnd end = lex::ScanQuoted(LineView(), fRun, delim, escape);
    fRun = end.End;
    // A closed string sets rsNormal; an unclosed one records which quote opened it.
    fRange = end.Stop == lex::TStop::Closed ? rsNormal : open;
}

// Backslash pairs are escapes here, so "say \"hi\"" in the sample is one string token.
void TIdlHighlighter::QuoteProc() { StringBody('"', lex::TEscape::BackslashPair, rsString); }

// Apostrophes take no escape, so in '\'' the second apostrophe already closes the string.
void TIdlHighlighter::ApostropheProc() { StringBody('\'', lex::TEscape::None, rsChar); }

void TIdlHighlighter::PreprocessorProc()
{
    // The word runs from '#' to the first blank, so in "#define BANK_IDL" the word is "#define".
    fRun = SkipWhile(fRun + 1, kPreprocessorChars);
    const std::string_view word = LineView().substr(fTokenPos, fRun - fTokenPos);
    fTokenKind = word == "#include" || word == "#pragma" ? tkPreprocessor : tkIdentifier;
}

void TIdlHighlighter::SlashProc()
{
    switch (At(fRun + 1)) {
    case '/':
        fTokenKind = tkComment;
        // The scan for the line break begins past both slashes.
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
        break;
    // The closer is looked for from the opener's '*': "/*/" is a whole comment.
    case '*': BlockCommentBody(fRun + 1, "*/", rsBlockComment); break;
    default: SymbolProc();
    }
}

void TIdlHighlighter::BlockCommentProc()
{
    // Called by ScanToken while fRange is rsBlockComment, which is the state handed to the shared
    // routine.
    TLexer::BlockCommentProc(rsBlockComment);
}

} // namespace tarvel
