/*
 * Tokenizes COBOL in fixed reference format, tracking a character column (fColumn) beside the byte
 * position fRun so that each token can be judged by the area it falls in. ScanToken routes each
 * call by column and state: the sequence and indicator columns, then the rest of a comment or
 * debugging line, then the tag area past the code end, then a string or pseudo-text left open by
 * an earlier line, and otherwise a first-character dispatch to the string, point, number and word
 * scanners. fRange carries open strings from line to line, while fColumn and fIndicator are reset
 * at each line start. Every scanner that moves fRun moves fColumn with it, through StepChar,
 * MoveTo or an explicit sum.
 */
#include "highlighters/HighlighterCobol.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/HighlighterCobolWords.h"
#include "highlighters/NamedColours.h"

#include <algorithm>

namespace tarvel {

namespace {

// Tag of LABEL, whose kind depends on the word after it.
constexpr int kLabelTag = TCobolHighlighter::kKindCount;

// Bytes 1 to 32 include tabs, CR and LF as well as spaces, which is how BlankProc's run also takes
// in line breaks.
constexpr TCharTable kSpaceRun(TCharSet::Range(1, 32));
// What a word's lookup walks, and what its token then runs on over.
constexpr TCharTable kHashChars(TCharSet::FromPattern("-0-9A-Za-z"));
// Because this set includes '.', a period glued to a word joins its token while the lookup stops
// before it: "DIVISION." is looked up as DIVISION but highlighted with its period.
constexpr TCharTable kWordChars(TCharSet::FromPattern("-.0-9A-Za-z"));

const TKeywordTable &Keywords()
{
    // Built on first use and then shared by every instance through fKeywords.
    static const TKeywordTable table = [] {
        using namespace cobolwords;
        TKeywordTable t(false);
        t.AddList(kPreprocessor, TCobolHighlighter::tkPreprocessor);
        t.AddList(kFigurative, TCobolHighlighter::tkString);
        t.AddList(kBooleans, TCobolHighlighter::tkBoolean);
        // kLabelTag is one past the last token kind, so it names no real kind; WordProc always
        // turns it into tkKey or tkPreprocessor before it becomes a token kind.
        t.AddList(kLabel, kLabelTag);
        t.AddList(kReserved, TCobolHighlighter::tkKey);
        return t;
    }();
    return table;
}

constexpr bool IsExponent(unsigned char c) { return c == 'E' || c == 'e'; }

} // namespace

TCobolHighlighter::TDispatch TCobolHighlighter::BuildDispatch()
{
    TDispatch d;
    // Only these first characters get COBOL scanners. '=' is sent to StringStartProc, which opens
    // pseudo-text only on a doubled '=' and leaves a single one as an unknown token.
    d.Set<&TCobolHighlighter::StringStartProc>("\"'=")
        .Set<&TCobolHighlighter::PointProc>('.')
        .Set<&TCobolHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TCobolHighlighter::WordProc>(TCharSet::FromPattern("A-Za-z"));
    return d;
}

TCobolHighlighter::TCobolHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Gray, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    AreaAIdentifierAttri = AddAttribute("Area A Identifier", Teal, clNone, fsBold);
    PreprocessorAttri = AddAttribute("Preprocessor", Maroon);
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number", Green);
    BooleanAttri = AddAttribute("Boolean value", Green);
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String", Blue);
    SequenceAttri = AddAttribute("Sequence Number Area", Gray);
    IndicatorAttri = AddAttribute("Indicator Area", Red);
    TagAreaAttri = AddAttribute("Tag Area", Maroon);
    DebugLinesAttri = AddAttribute("Debugging Lines", Gray);
    BindAttributes();
    // Kinds map to attributes by the names given to AddAttribute above. tkUnknown borrows the
    // identifier look, and tkNull is given no attribute.
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkAIdentifier, "Area A Identifier"},
               {tkPreprocessor, "Preprocessor"}, {tkKey, "Reserved Word"}, {tkBoolean, "Boolean value"},
               {tkNumber, "Number"}, {tkSpace, "Space"}, {tkString, "String"}, {tkSequence, "Sequence Number Area"},
               {tkIndicator, "Indicator Area"}, {tkTagArea, "Tag Area"}, {tkDebugLines, "Debugging Lines"},
               {tkUnknown, "Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}});
    // Built once for the class and shared by all instances.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

// Each setter clamps against its neighbours so that area A <= area B <= code end. With the
// defaults 7, 11 and 71, SetAreaBStartPos(80) stores 71 and SetAreaAStartPos(20) stores 11.
void TCobolHighlighter::SetAreaAStartPos(int value) { fAreaAStartPos = std::min(value, fAreaBStartPos); }

void TCobolHighlighter::SetAreaBStartPos(int value) { fAreaBStartPos = std::clamp(value, fAreaAStartPos, fCodeEndPos); }

void TCobolHighlighter::SetCodeEndPos(int value) { fCodeEndPos = std::max(value, fAreaBStartPos); }

TCharSet TCobolHighlighter::IdentifierCharacters() const { return TCharSet::FromPattern("-0-9A-Za-z"); }

// Custom means the current filter differs from the built-in one.
bool TCobolHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TCobolHighlighter::SampleSource() const
{
    // Each line places its text by column, so the six-digit numbers and the indicator column
    // matter. Shifting a line shifts its words into other areas.
    return "000100* The sequence number area: columns 1 to 6 number the lines.\r\n"
           "000200 IDENTIFICATION DIVISION.\r\n"
           "000300* The indicator area: column 7, here blank.\r\n"
           "000400 PROGRAM-ID. TARVEL-SAMPLE.\r\n"
           "000500* Comment lines: an asterisk or a slash in column 7.\r\n"
           "000600/ A slash also starts a new page in a listing.\r\n"
           "000700* Debugging lines: a D in column 7.\r\n"
           "000800D    DISPLAY \"DEBUGGING\" WS-TOTAL.\r\n"
           "000900* The tag area: columns 73 and beyond.\r\n"
           "001000 AUTHOR. TARVEL.                                                  SAMPLE01\r\n"
           "001100* Area A identifiers: names that start in columns 8 to 11.\r\n"
           "001200 DATA DIVISION.\r\n"
           "001300 WORKING-STORAGE SECTION.\r\n"
           "001400 01  WS-TOTAL        PIC S9(5)V99 VALUE ZERO.\r\n"
           "001500 01  WS-TEXT         PIC X(80).\r\n"
           "001600 01  WS-FLAG         PIC 9 VALUE 0.\r\n"
           "001700     88 WS-DONE      VALUE 1.\r\n"
           "001800* Preprocessor directives.\r\n"
           "001900     COPY \"SAMPLE.CPY\".\r\n"
           "002000 FD  IN-FILE LABEL RECORDS ARE STANDARD.\r\n"
           "002100 PROCEDURE DIVISION.\r\n"
           "002200 MAIN-PARA.\r\n"
           "002300* Key words.\r\n"
           "002400     MOVE SPACES TO WS-TEXT.\r\n"
           "002500* Boolean constants.\r\n"
           "002600     SET WS-DONE TO TRUE.\r\n"
           "002700* Numbers.\r\n"
           "002800     COMPUTE WS-TOTAL = 12345 + 0001.33E02 * .5 - 9.99.\r\n"
           "002900* Strings: quoted, pseudo-text and figurative constants.\r\n"
           "003000     DISPLAY 'IT''S DONE' X\"41\" HIGH-VALUES.\r\n"
           "003100     REPLACE ==+00001== BY ==ONE==.\r\n"
           "003200* Continued strings: the literal runs to column 72.\r\n"
           "003300     MOVE \"THIS LITERAL FILLS THE CODE AREA UP TO COLUMN 72 AND GO\r\n"
           "003400-    \"ES ON HERE\" TO WS-TEXT.\r\n"
           "003500     STOP RUN.\r\n";
}

void TCobolHighlighter::StartLine(std::string_view text, TLineIndex index)
{
    // Only the column and the indicator are per line. fRange is left alone so that an open string
    // reaches the next line.
    fColumn = 0;
    fIndicator = 0;
    TLexer::StartLine(text, index);
}

void TCobolHighlighter::ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens)
{
    fColumn = 0;
    fIndicator = 0;
    TLexer::ScanLine(text, index, tokens);
}

void TCobolHighlighter::ScanToken()
{
    // Columns before area A are handled first, even inside an open string, because IndicatorProc
    // decides whether the string goes on.
    if (fColumn < fAreaAStartPos) {
        SequenceIndicatorProc();
        return;
    }
    // fIndicator is set by IndicatorProc earlier on this line. Comment and debugging lines skip
    // the string branch below, so they leave fRange as it was.
    switch (fIndicator) {
    case '*':
    case '/': WholeLineProc(tkComment); return;
    case 'D': WholeLineProc(tkDebugLines); return;
    default: break;
    }
    // The tag area is tested before an open string, so a string never runs into columns past the
    // code end.
    if (BeyondCodeEnd(fColumn)) {
        TagAreaProc();
        return;
    }
    // Every string state, pseudo-text included, lies between rsQuoteString and rsApostStringMayBe.
    if (fRange >= rsQuoteString && fRange <= rsApostStringMayBe) {
        ContinuationProc();
        return;
    }
    fRange = rsUnknown;
    Dispatch();
}

void TCobolHighlighter::MoveTo(std::size_t end)
{
    const std::string_view line = Line();
    std::int64_t column = fColumn;
    // One column per UTF-8 sequence, so a character of three bytes in a comment or string adds 1
    // to fColumn.
    for (std::size_t pos = fRun; pos < end; ++column)
        pos += utf8::SequenceLength(line, pos);
    fColumn = column;
    fRun = end;
}

bool TCobolHighlighter::StepChar()
{
    // A zero length marks the line end; neither fRun nor fColumn moves then.
    const std::size_t length = CharLengthAt(fRun);
    if (length == 0)
        return false;
    fRun += length;
    ++fColumn;
    return true;
}

unsigned char TCobolHighlighter::Delimiter() const
{
    switch (fRange) {
    case rsQuoteString:
    case rsQuoteStringMayBe: return '"';
    case rsApostString:
    case rsApostStringMayBe: return '\'';
    // Pseudo-text and the neutral state both give '=', so StringBody closes pseudo-text on the
    // second '=' of a pair.
    default: return '=';
    }
}

void TCobolHighlighter::LineBreakProc()
{
    const std::size_t from = fRun;
    TLexer::LineBreakProc();
    // The base proc moves fRun over the break; adding the bytes passed keeps fColumn in step with
    // it.
    fColumn += std::int64_t(fRun - from);
}

void TCobolHighlighter::UnknownProc()
{
    fTokenKind = tkUnknown;
    // A whole UTF-8 character becomes the unknown token, keeping fColumn a character count.
    StepChar();
}

void TCobolHighlighter::BlankProc()
{
    fTokenKind = tkSpace;
    // The run starts one past fRun because the dispatched character is itself a blank. MoveTo then
    // counts the characters crossed.
    MoveTo(SkipWhile(fRun + 1, kSpaceRun));
}

void TCobolHighlighter::SequenceIndicatorProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    // The indicator column is the one just before area A, which is column 6 zero-based with the
    // defaults.
    const std::int64_t indicator = fAreaAStartPos - 1;
    if (fColumn == indicator) {
        IndicatorProc();
        return;
    }
    // The sequence token ends at the indicator column or at a short line's end. For "000100*..."
    // it covers columns 0 to 5, and the next call lands on the '*' at column 6.
    fTokenKind = tkSequence;
    do
        StepChar();
    while (fColumn < indicator && !LineBreakAt(fRun));
}

void TCobolHighlighter::IndicatorProc()
{
    fTokenKind = tkIndicator;
    const unsigned char c = At(fRun);
    if (c == '*' || c == '/' || c == 'D') {
        fIndicator = c; // comment and debugging lines keep every state
    } else if (fRange == rsQuoteStringMayBe || fRange == rsApostStringMayBe) {
        // A string closed right at the code end goes on only on a
        // continuation line that opens with the doubled delimiter.
        bool continues = false;
        // Take a literal whose closing quote sits on the last code column, leaving
        // rsQuoteStringMayBe. A next line with '-' in the indicator column, blanks, then two
        // quotes inside the code area keeps it open. Any other indicator or text ends it.
        if (c == '-') {
            const unsigned char delimiter = Delimiter();
            std::size_t pos = fRun + 1;
            while (ascii::IsSpaceOrTab(At(pos)))
                ++pos;
            const std::int64_t second = fColumn + std::int64_t(pos - fRun);
            continues = At(pos) == delimiter && At(pos + 1) == delimiter && !BeyondCodeEnd(second);
        }
        if (!continues)
            fRange = rsUnknown;
    }
    // The indicator is one character token, whatever it holds.
    StepChar();
}

void TCobolHighlighter::WholeLineProc(int kind)
{
    // Clearing fIndicator sends the later tag-area and line-break tokens through ScanToken's other
    // branches rather than into another whole-line token.
    fIndicator = 0;
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = kind;
    do
        StepChar();
    while (!LineBreakAt(fRun) && !BeyondCodeEnd(fColumn));
}

void TCobolHighlighter::TagAreaProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkTagArea;
    // Everything from past the code end to the line break is one token, whatever it contains.
    MoveTo(lex::ToLineBreak(Line(), fRun));
}

void TCobolHighlighter::ContinuationProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkString;
    // Pseudo-text has no opening delimiter to find on the next line; it simply goes on from the
    // first code column.
    if (fRange != rsPseudoText) {
        // Everything up to the continuation's opening delimiter is string.
        const unsigned char delimiter = Delimiter();
        // On the sample's continued line, the blanks from area A up to the quote are string. The
        // quote itself is stepped over, and StringBody resumes with ES ON HERE.
        while (!LineBreakAt(fRun) && !BeyondCodeEnd(fColumn) && At(fRun) != delimiter)
            StepChar();
        if (At(fRun) == delimiter && !BeyondCodeEnd(fColumn)) {
            StepChar();
            // After a string closed at the code end, the delimiter is doubled.
            if ((fRange == rsQuoteStringMayBe || fRange == rsApostStringMayBe) && !LineBreakAt(fRun))
                StepChar();
        }
        // Once the doubled delimiter is passed, the string is an ordinary open one again, so
        // StringBody judges its close afresh.
        if (fRange == rsQuoteStringMayBe)
            fRange = rsQuoteString;
        else if (fRange == rsApostStringMayBe)
            fRange = rsApostString;
    }
    StringBody();
}

void TCobolHighlighter::StringStartProc()
{
    const unsigned char c = At(fRun);
    if (c == '=') {
        // A single '=' is left as an unknown token. Only '==' opens pseudo-text, and both
        // characters are stepped over.
        if (At(fRun + 1) != '=') {
            UnknownProc();
            return;
        }
        fRange = rsPseudoText;
        StepChar();
    } else {
        // Here c is a quote or an apostrophe, whether it came from the dispatch table or after a G
        // or X prefix from WordProc.
        fRange = c == '"' ? rsQuoteString : rsApostString;
    }
    fTokenKind = tkString;
    StepChar();
    StringBody();
}

void TCobolHighlighter::StringBody()
{
    const unsigned char delimiter = Delimiter();
    const bool pseudoText = fRange == rsPseudoText;
    // The string stays open when the code area or the line ends first.
    while (!BeyondCodeEnd(fColumn) && !LineBreakAt(fRun)) {
        // Pseudo-text closes only on a '=' that follows another: in "==ONE==" the first '=' after
        // E is stepped over as text and the next one closes. In quoted strings a doubled delimiter
        // closes one token and opens another, so 'IT''S DONE' shows as two adjacent string tokens.
        if (At(fRun) == delimiter && (!pseudoText || Before(fRun) == '=')) {
            // A close that lands exactly on the last code column may be the first half of a
            // delimiter doubled across lines, so it is marked MayBe for IndicatorProc to judge on
            // the next line.
            if (fColumn == fCodeEndPos && fRange == rsQuoteString)
                fRange = rsQuoteStringMayBe;
            else if (fColumn == fCodeEndPos && fRange == rsApostString)
                fRange = rsApostStringMayBe;
            else
                fRange = rsUnknown;
            StepChar();
            return;
        }
        StepChar();
    }
}

void TCobolHighlighter::PointProc()
{
    const unsigned char next = At(fRun + 1);
    // A period starts a number only when a digit or an exponent letter follows inside the code
    // area, so ".5" is a number while a period ending a sentence is an unknown token.
    if (fColumn < fCodeEndPos && (ascii::IsDigit(next) || IsExponent(next)))
        NumberProc();
    else
        UnknownProc();
}

void TCobolHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // Here fColumn moves one per byte, which holds because every byte accepted is ASCII.
    std::size_t pos = fRun + 1;
    std::int64_t column = fColumn + 1;
    bool marked = false; // has a fraction or an exponent
    // Trace of "0001.33E02": the digits run on, '.' is taken because '3' follows, and E is taken
    // because a digit precedes it; the blank after 02 ends the token. In "9.99." the last period
    // is left for the next token, since nothing numeric follows it.
    for (; !BeyondCodeEnd(column); ++pos, ++column) {
        const unsigned char c = At(pos);
        const unsigned char before = At(pos - 1);
        if (ascii::IsDigit(c))
            continue;
        if (c == '.') {
            const unsigned char next = At(pos + 1);
            if (!ascii::IsDigit(next) && !IsExponent(next))
                break;
            marked = true;
        } else if (IsExponent(c)) {
            if (!ascii::IsDigit(before) && before != '.')
                break;
            marked = true;
        } else if (c == '+' || c == '-') {
            // A sign is part of the number only right after an exponent letter, as in "1E+5". In
            // "12345 + 0001" the blank ends the number before the '+' is reached.
            if (!marked || !IsExponent(before))
                break;
        } else {
            break;
        }
    }
    fRun = pos;
    fColumn = column;
}

void TCobolHighlighter::WordProc()
{
    const std::string_view line = Line();
    const std::size_t start = fRun;
    const std::int64_t startColumn = fColumn;
    const unsigned char first = At(start);
    const unsigned char next = At(start + 1);
    // A G or X directly followed by a quote inside the code area is a literal prefix. The letter
    // is stepped over and joins the string token, so X"41" is one string.
    if ((first == 'G' || first == 'g' || first == 'X' || first == 'x') && startColumn < fCodeEndPos
        && (next == '"' || next == '\'')) {
        StepChar();
        StringStartProc();
        return;
    }

    // Words are ASCII: bytes and columns advance together.
    std::size_t pos = start;
    // The lookup also stops at the code end, so a word crossing into the tag area is looked up
    // only by its part inside the code area.
    while (!BeyondCodeEnd(startColumn + std::int64_t(pos - start)) && kHashChars.Contains(At(pos)))
        ++pos;
    const TKeywordTable &keywords = *fKeywords;
    int kind = keywords.FindIn(line, start, pos, tkIdentifier);
    // LABEL is a reserved word when the next word starts with RECORD and that ends inside the code
    // area, as in "LABEL RECORDS" in the sample; otherwise it is a preprocessor word.
    if (kind == kLabelTag) {
        std::size_t record = pos;
        while (At(record) == ' ')
            ++record;
        constexpr std::string_view kRecord = "RECORD";
        const std::int64_t recordEnd = startColumn + std::int64_t(record - start + kRecord.size() - 1);
        const bool labelRecord = record + kRecord.size() <= line.size()
            && ascii::SameNoCase(line.substr(record, kRecord.size()), kRecord) && !BeyondCodeEnd(recordEnd);
        kind = labelRecord ? tkKey : tkPreprocessor;
    }
    // Only identifiers starting before area B count as area A names. With the defaults,
    // "MAIN-PARA" at column 7 does and "WS-TOTAL" at column 11 does not.
    if (kind == tkIdentifier && startColumn < fAreaBStartPos)
        kind = tkAIdentifier;
    fTokenKind = kind;
    while (!BeyondCodeEnd(startColumn + std::int64_t(pos - start)) && kWordChars.Contains(At(pos)))
        ++pos;
    fRun = pos;
    fColumn = startColumn + std::int64_t(pos - start);
}

} // namespace tarvel
