// ECMAScript inside script elements: words, numbers, strings, comments and
// operators; no regular-expression literals.
#include "highlighters/web/WebScan.h"
#include "highlighters/web/WebTables.h"

namespace tarvel::web {
namespace {

using namespace es;

// Bytes that may start a name; kHighBytes is added, so those bytes also begin a word. A name that
// the ES keyword table lists becomes a key token.
constexpr TCharTable kNameStart{TCharSet::FromPattern("A-Za-z_$") | kHighBytes};
constexpr TCharTable kNameChars{TCharSet::FromPattern("0-9A-Za-z_$") | kHighBytes};
// Any of these bytes starts a symbol token. ScanScriptOperator decides how many bytes that token
// takes.
constexpr TCharTable kOperators{TCharSet::FromPattern("!%&()*+,-./:;<=>?[]^{|}~")};

// Asks InterruptionAt, with "script" as the element name, whether the script text is cut off at
// pos. Callers test for '<' before calling.
bool InterruptAt(const TWebScan &s, std::size_t pos)
{
    return InterruptionAt(s, pos, "script");
}

// Comments from pos; a line comment ends with its line.
void CommentBody(TWebScan &s, std::size_t pos, bool line)
{
    // Walks byte by byte; s.At gives 0 once the line is used up. A line comment ending with its
    // line leaves esNormal, so the next line starts afresh. An open block comment keeps esComment.
    for (;; ++pos) {
        const unsigned char c = s.At(pos);
        if (!c) {
            s.SetHost(line ? esNormal : esComment);
            return s.Token(tkEsComment, pos);
        }
        // When an interruption cuts the comment, the comment state is kept, so scanning resumes
        // inside the same comment after it.
        if (c == '<' && InterruptAt(s, pos)) {
            s.SetHost(line ? esLineComment : esComment);
            return s.Token(tkEsComment, pos);
        }
        if (!line && c == '*' && s.At(pos + 1) == '/') {
            s.SetHost(esNormal);
            return s.Token(tkEsComment, pos + 2);
        }
    }
}

// A string must close on its line: an open one is an error, and the next
// line starts afresh.
void StringBody(TWebScan &s, unsigned char quote, std::size_t pos)
{
    // Only an interrupted string keeps its quote state for resuming. Every other stop returns to
    // esNormal. A string left open at the line end is marked as an error token.
    const TStringEnd end = ScanEmbeddedString(s, pos, quote, "script");
    switch (end.Stop) {
    case TStringStop::Interrupted: s.SetHost(quote == '"' ? esStringDouble : esStringSingle); break;
    default: s.SetHost(esNormal); break;
    }
    s.Token(end.Stop == TStringStop::LineEnd ? tkEsError : tkEsString, end.End);
}

// Inlined into the scanners below.
[[gnu::always_inline]] inline void EsToken(TWebScan &s)
{
    const std::size_t pos = s.Run;
    const unsigned char c = s.At(pos);
    // The interruption check comes before any saved state resumes. A closing tag therefore ends
    // the script even inside a comment or string.
    if (c == '<' && ScanInterruption(s, "script"))
        return;
    switch (s.Host()) {
    case esComment: return CommentBody(s, pos, false);
    case esStringDouble: return StringBody(s, '"', pos);
    case esStringSingle: return StringBody(s, '\'', pos);
    case esLineComment:
        // At pos 0 a new line has begun, which ends the line comment. The code then falls through
        // to normal scanning.
        if (pos > 0)
            return CommentBody(s, pos, true);
        break;
    default: break;
    }
    s.SetHost(esNormal);
    // Every byte up to space, control bytes included, starts a whitespace token that takes the
    // blanks after it.
    if (c <= ' ')
        return s.Token(tkEsWhitespace, s.Skip(pos + 1, kBlankTable));
    if (kNameStart.Contains(c)) {
        const std::size_t end = s.Skip(pos + 1, kNameChars);
        return s.Token(s.Tables->EsKeyword(s.Name(pos, end)) ? tkEsKey : tkEsIdentifier, end);
    }
    // A number starts at a digit, or at '.' followed by a digit, as in ".5". A number that
    // ScanScriptNumber reports malformed becomes an error token.
    if (kDigitTable.Contains(c) || (c == '.' && kDigitTable.Contains(s.At(pos + 1)))) {
        bool wellFormed;
        const std::size_t end = ScanScriptNumber(s, pos, wellFormed);
        return s.Token(wellFormed ? tkEsNumber : tkEsError, end);
    }
    if (c == '"' || c == '\'')
        return StringBody(s, c, pos + 1);
    // Both comment openers hand CommentBody the position just after their two bytes.
    if (c == '/' && s.At(pos + 1) == '/')
        return CommentBody(s, pos + 2, true);
    if (c == '/' && s.At(pos + 1) == '*')
        return CommentBody(s, pos + 2, false);
    if (kOperators.Contains(c))
        return s.Token(tkEsSymbol, ScanScriptOperator(s, pos));
    // Any byte no rule above takes becomes a one-byte error.
    s.OneChar(tkEsError);
}

} // namespace

void ScanEs(TWebScan &s)
{
    EsToken(s);
}

// Feeds EsToken to the ScanRun template, which passes tokens to sink, and returns ScanRun's
// result.
bool ScanEsRun(TWebScan &s, TWebSink &sink)
{
    return ScanRun<&EsToken>(s, sink);
}

} // namespace tarvel::web
