#include "highlighters/HighlighterTeX.h"

#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

namespace tarvel {

namespace {

// Continue a control sequence: letters, backslashes, DEL and every non-ASCII
// byte, so a sequence never stops inside a UTF-8 character.
constexpr TCharTable kSequenceRun(TCharSet::FromPattern("A-Z\\_`a-z|") | TCharSet::Range(127, 255));
// End it before them: control characters and digits.
constexpr TCharTable kSequenceStops(TCharSet::Range(0, 31) | TCharSet::FromPattern("0-9"));

} // namespace

TTeXHighlighter::TDispatch TTeXHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TTeXHighlighter::CommentProc>('%').Set<&TTeXHighlighter::ControlSequenceProc>('\\');
    // The one-byte tokens never reach the dispatch; every other character
    // is text, one (whole UTF-8) character a token.
    return d;
}

TTeXHighlighter::TTeXHighlighter()
{
    using namespace colours;
    CommentAttri = AddAttribute("Comment", Teal);
    TextAttri = AddAttribute("Text", Black);
    MathmodeAttri = AddAttribute("Math Mode", Olive, clNone, fsBold);
    SpaceAttri = AddAttribute("Space", clNone, White);
    ControlSequenceAttri = AddAttribute("TeX Command", Blue, White, fsBold);
    BracketAttri = AddAttribute("Square Bracket", Purple);
    BraceAttri = AddAttribute("Round Bracket", Red, clNone, fsBold);
    BindAttributes();
    BindKinds({{tkBrace, "Round Bracket"}, {tkBracket, "Square Bracket"}, {tkSpace, "Space"}, {tkText, "Text"},
               {tkComment, "Comment"}, {tkControlSequence, "TeX Command"}, {tkMathMode, "Math Mode"}});
    BindDefaults({{dakComment, "Comment"}, {dakWhitespace, "Space"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    fRange = kInitialState;
    SetDefaultFilter(kBuiltInFilter);
}

TCharSet TTeXHighlighter::IdentifierCharacters() const { return TCharSet::FromPattern("0-9A-Z_a-z"); }

bool TTeXHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TTeXHighlighter::SampleSource() const
{
    return "\\documentclass[a4paper]{article}\r\n"
           "% a comment: the body follows\r\n"
           "\\begin{document}\r\n"
           "Inline maths: $e^{i\\pi} + 1 = 0$, and \\{braces\\}.\r\n"
           "\\end{document}";
}

void TTeXHighlighter::CommentProc()
{
    fTokenKind = tkComment;
    fRun = lex::ToLineBreak(Line(), fRun + 1);
}

void TTeXHighlighter::ControlSequenceProc()
{
    fTokenKind = tkControlSequence;
    // The backslash and what runs on after it; a space ends the run untaken.
    std::size_t pos = SkipWhile(fRun + 1, kSequenceRun);
    const unsigned char c = At(pos);
    // Punctuation: taken right after a backslash, else left for the next
    // token.
    if (c != ' ' && !kSequenceStops.Contains(c) && Before(pos) == '\\')
        ++pos;
    fRun = pos;
}

} // namespace tarvel
