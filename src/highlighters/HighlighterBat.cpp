/*
 * Lexes command scripts token by token: a dispatch table picks a scanner from each first
 * character. rem and "::" lines become comments and %name% becomes a variable. Words are matched
 * against a case-insensitive command table. ScanToken resets fRange before each token, so nothing
 * crosses a line end.
 */
#include "highlighters/HighlighterBat.h"

#include "base/AsciiText.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Letters, digits and underscore: the characters a %variable% name may hold.
constexpr TCharTable kWordChars(TCharSet::FromPattern("0-9A-Z_a-z"));
constexpr TCharTable kNumberChars(TCharSet::FromPattern(".0-9"));

// Shared by every instance; found in any letter case.
const TKeywordTable &Keywords()
{
    static const TKeywordTable table(false,
                                     "call,cd,cls,copy,del,do,echo,errorlevel,exist,for,goto,if,in,not,off,on,"
                                     "pause,set,shift,start,title",
                                     TBatHighlighter::tkKey);
    return table;
}

} // namespace

// 'R' and 'r' reach RemProc, which hands any word other than rem, such as ren, on to WordProc.
TBatHighlighter::TDispatch TBatHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TBatHighlighter::VariableProc>('%')
        .Set<&TBatHighlighter::NumberProc>(TCharSet::FromPattern("0-9"))
        .Set<&TBatHighlighter::ColonProc>(':')
        .Set<&TBatHighlighter::WordProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TBatHighlighter::RemProc>("Rr");
    // Quotes, @, >, | and the rest are one unknown character each.
    return d;
}

TBatHighlighter::TBatHighlighter()
{
    CommentAttri = AddAttribute("Comment", colours::Navy, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Key", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number", colours::Blue);
    SpaceAttri = AddAttribute("Space");
    VariableAttri = AddAttribute("Variable", colours::Green);
    BindAttributes();
    // An unknown character is drawn in the identifier look.
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Key"}, {tkNumber, "Number"},
               {tkSpace, "Space"}, {tkUnknown, "Identifier"}, {tkVariable, "Variable"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Key"},
                  {dakWhitespace, "Space"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fKeywords = &Keywords();
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TBatHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TBatHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TBatHighlighter::SampleSource() const
{
    return "rem MS-DOS batch file\r\n"
           "rem\r\n"
           "@echo off\r\n"
           "cls\r\n"
           "echo The command line is: %1 %2 %3 %4 %5\r\n"
           "rem\r\n"
           "rem now wait for the user ...\r\n"
           "pause\r\n"
           "copy c:\\*.pas d:\\\r\n"
           "if errorlevel 1 echo Error in copy action!";
}

// Traces: %1 stops at the blank after 1 and is two characters long, while %path% takes its closing
// percent. For %%, no name is found, so the second percent is taken as the closer.
void TBatHighlighter::VariableProc()
{
    fTokenKind = tkVariable;
    std::size_t run = SkipWhile(fRun + 1, kWordChars);
    if (At(run) == '%')
        ++run;
    fRun = run;
}

void TBatHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    fRun = SkipWhile(fRun + 1, kNumberChars);
}

void TBatHighlighter::ColonProc()
{
    // A doubled colon comments out the rest of the line, counting from the first colon. A single
    // colon, as before a label, is a one-character identifier, and the label follows as a word.
    if (At(fRun + 1) == ':') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
    } else {
        fTokenKind = tkIdentifier;
        ++fRun;
    }
}

void TBatHighlighter::RemProc()
{
    // "rem" then a blank, a line break or the end of the line.
    if ((At(fRun + 1) | 0x20) == 'e' && (At(fRun + 2) | 0x20) == 'm' && At(fRun + 3) <= ' ') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
        return;
    }
    WordProc();
}

void TBatHighlighter::WordProc()
{
    const TKeywordTable &keywords = *fKeywords;
    const std::size_t end = lex::SkipWordChars(LineView(), fRun + 1);
    // FindIn gives tkKey for a listed word and falls back to tkIdentifier, so errorlevel is a key
    // and copyme an identifier.
    fTokenKind = keywords.FindIn(LineView(), fRun, end, tkIdentifier);
    fRun = end;
}

} // namespace tarvel
