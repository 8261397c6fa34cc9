/*
 * Tokenizes Foxpro source one line at a time: a first-byte dispatch table, built once, picks a
 * procedure, and each procedure sets fTokenKind and moves fRun past its token. Words are looked up
 * in one shared keyword table. No scanning procedure here touches fRange, so every line scans the
 * same whatever came before it. Comments come in two forms, '*' in column zero or "&&" anywhere,
 * and both run to the line break.
 */
#include "highlighters/HighlighterFoxpro.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

namespace tarvel {

namespace {

// E, F, X and the dot sit among the digits, so a run such as 1.5E2 from the sample stays one
// number token.
const TCharSet kNumberChars = TCharSet::FromPattern(".0-9EFXefx");

// Built on the first call and shared by every instance; the constructor keeps only a pointer to
// it.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table(false, TFoxproHighlighter::kReservedWords, TFoxproHighlighter::tkKey);
    return table;
}

// Length of the dotted operator at pos (.T. .F. .OR. .AND. .NOT. in any
// letter case), or 0.
std::size_t DottedOperatorLength(std::string_view line, std::size_t pos)
{
    // Each candidate is compared against the same-length slice at pos, and near the line's end
    // substr returns a shorter slice that cannot match. For ".not. x" the fifth operator matches
    // and 5 is returned; for ".5" none matches and 0 is returned.
    for (std::string_view op : {".T.", ".F.", ".OR.", ".AND.", ".NOT."})
        if (ascii::SameNoCase(line.substr(pos, op.size()), op))
            return op.size();
    return 0;
}

} // namespace

TFoxproHighlighter::TDispatch TFoxproHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TFoxproHighlighter::StarProc>('*')
        .Set<&TFoxproHighlighter::AmpersandProc>('&')
        .Set<&TFoxproHighlighter::QuoteProc>('"')
        .Set<&TFoxproHighlighter::ApostropheProc>('\'')
        .Set<&TFoxproHighlighter::BraceProc>('{')
        .Set<&TFoxproHighlighter::DotProc>('.')
        .Set<&TFoxproHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TFoxproHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TFoxproHighlighter::AtSignProc>('@')
        .Set<&TFoxproHighlighter::ComparisonProc>("<>=")
        .Set<&TFoxproHighlighter::SymbolProc>("!%()+,-/:;?[]^|~");
    // # $ \ ` } and every non-ASCII character stay unknown, one each.
    return d;
}

TFoxproHighlighter::TFoxproHighlighter()
{
    CommentAttri = AddAttribute("Comment");
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word");
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"}, {tkNumber, "Number"},
               {tkSpace, "Space"}, {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // Built on the first construction and shared, since the table depends on no instance state.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TFoxproHighlighter::IdentifierCharacters() const
{
    // Accented letters belong to words; in UTF-8 that takes every non-ASCII
    // byte, so a word never ends inside a character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TFoxproHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TFoxproHighlighter::SampleSource() const
{
    return "* Compares the checksum stored in a file with a new one\r\n"
           "PROCEDURE CheckFile\r\n"
           "PARAMETERS cName\r\n"
           "PRIVATE nHandle, cLine\r\n"
           "nHandle = FOPEN(cName)  && open read-only\r\n"
           "IF nHandle < 0 .OR. .NOT. FILE(cName)\r\n"
           "   WAIT \"Cannot open \" + cName WINDOW\r\n"
           "ELSE\r\n"
           "   cLine = FGETS(nHandle, 254)\r\n"
           "   IF VAL(cLine) == nSum .AND. dStamp >= {^2004-01-01}\r\n"
           "      @ 1,1 SAY 'Checksum matches: ' + STR(nSum * 1.5E2) COLOR W+/B\r\n"
           "   ENDIF\r\n"
           "   = FCLOSE(nHandle) <> .T. #\r\n"
           "ENDIF\r\n"
           "RETURN";
}

void TFoxproHighlighter::CommentToLineEnd()
{
    fTokenKind = tkComment;
    // The token starts at the comment mark and the line-break scan begins one byte past it, so the
    // mark is always taken, even as the line's last byte.
    fRun = lex::ToLineBreak(Line(), fRun + 1);
}

void TFoxproHighlighter::StarProc()
{
    // Only the first column starts a comment line; after blanks '*' is
    // multiplication.
    if (fRun == 0) {
        CommentToLineEnd();
        return;
    }
    SymbolProc();
}

void TFoxproHighlighter::AmpersandProc()
{
    // A lone '&' is a symbol; only a second '&' right after it makes the rest of the line a
    // comment.
    if (At(fRun + 1) == '&') {
        CommentToLineEnd();
        return;
    }
    SymbolProc();
}

void TFoxproHighlighter::QuoteProc()
{
    // No escapes: """a" opens with three quotes and closes at the fourth.
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(Line(), fRun, '"', lex::TEscape::None, true).End;
}

void TFoxproHighlighter::ApostropheProc()
{
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(Line(), fRun, '\'', lex::TEscape::None).End;
}

void TFoxproHighlighter::BraceProc()
{
    fTokenKind = tkString;
    // '{' opens a date constant and the scan ends at '}', so "{^2004-01-01}" is one string token.
    fRun = lex::ScanQuoted(Line(), fRun, '}', lex::TEscape::None).End;
}

void TFoxproHighlighter::DotProc()
{
    fTokenKind = tkSymbol;
    const std::size_t length = DottedOperatorLength(Line(), fRun);
    // With no dotted operator the dot is a one-byte symbol; in ".5" the '5' then starts a number
    // token of its own.
    fRun += length ? length : 1;
}

void TFoxproHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = lex::ScanNumberRun(Line(), fRun + 1, kNumberChars, true);
}

void TFoxproHighlighter::WordProc()
{
    const std::size_t end = lex::SkipWordChars(Line(), fRun + 1);
    // The keyword table decides the kind and falls back to tkIdentifier for any word it does not
    // list.
    fTokenKind = fKeywords->FindIn(Line(), fRun, end, tkIdentifier);
    fRun = end;
}

void TFoxproHighlighter::AtSignProc()
{
    // A lone '@' is shown as a reserved word, one byte long.
    fTokenKind = tkKey;
    ++fRun;
}

void TFoxproHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TFoxproHighlighter::ComparisonProc()
{
    // < <= << <<=, > >= >> >>=, = ==
    fTokenKind = tkSymbol;
    fRun = lex::ScanCOperator(Line(), fRun);
}

} // namespace tarvel
