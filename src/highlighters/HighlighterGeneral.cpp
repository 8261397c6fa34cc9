/*
 * A highlighter set up through properties: setters change comment forms, string delimiter,
 * preprocessor detection, identifier characters and keywords, and most of them call NotifyChange.
 * ScanToken either continues a block comment still open from the previous line or dispatches on
 * the token's first byte; each procedure sets fTokenKind and advances fRun. A block comment left
 * open at the line's end keeps rsAnsiComment, rsPasComment or rsCComment in fRange, and only
 * ScanCommentBody sets it back to rsNormal, on the closer. Keywords are held upper-cased and
 * sorted, so a lookup is a binary search that needs no copy of the word.
 */
#include "highlighters/HighlighterGeneral.h"

#include "highlighters/TextCase.h"

#include "base/AsciiText.h"
#include "base/Utf8.h"
#include "highlight/Scanners.h"

#include <algorithm>

namespace tarvel {
namespace {

// Words are ASCII whatever IdentifierChars says; it only serves word
// selection in the editor.
constexpr TCharSet kWordChars = TCharSet::FromPattern("0-9A-Z_a-z");
constexpr TCharSet kDigits = TCharSet::FromPattern("0-9");
constexpr TCharSet kHexDigits = TCharSet::FromPattern("0-9A-Fa-f");
constexpr TCharSet kNumberChars = TCharSet::FromPattern("0-9Ee.");

// What the bytes 0x80-0x9F stand for in the classic Western code page; 0 where
// it defines no character. 0xA0-0xFF are Latin-1 there.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Entries are upper case; the candidate is compared as if upper-cased, so
// the lexer's lookup needs no copy of the word.
int CompareUpper(std::string_view entry, std::string_view word)
{
    // Only the common prefix is compared byte by byte; on a tie the shorter string sorts first, so
    // "END" comes before "ENDIF" and the word "end" matches the entry "END".
    const std::size_t n = std::min(entry.size(), word.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(entry[i]);
        const unsigned char b = ascii::ToUpper(static_cast<unsigned char>(word[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return entry.size() < word.size() ? -1 : entry.size() > word.size() ? 1 : 0;
}

} // namespace

TGeneralHighlighter::TGeneralHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    SpaceAttri = AddAttribute("Space");
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    PreprocessorAttri = AddAttribute("Preprocessor");
    BindAttributes();
    BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
               {tkNumber, "Number"}, {tkPreprocessor, "Preprocessor"}, {tkSpace, "Space"}, {tkString, "String"},
               {tkSymbol, "Symbol"}, {tkUnknown, "Symbol"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);

    // Every byte from '!' to 255 is a word character until SetIdentifierChars replaces the set.
    fIdentChars = TCharSet::Range('!', 255);
    // The non-ASCII list holds the code points the code page defines in 0x80-0x9F plus all of
    // 0xA0-0xFF, sorted so IdentifierChars gives them back in code-point order.
    for (char32_t cp : kCp1252High)
        if (cp)
            fIdentCharsNonAscii.push_back(cp);
    for (char32_t cp = 0xA0; cp <= 0xFF; ++cp)
        fIdentCharsNonAscii.push_back(cp);
    std::sort(fIdentCharsNonAscii.begin(), fIdentCharsNonAscii.end());

    fRange = rsNormal;
}

TGeneralHighlighter::TDispatch TGeneralHighlighter::BuildDispatch()
{
    TDispatch d;
    d.Set<&TGeneralHighlighter::HashProc>('#')
        .Set<&TGeneralHighlighter::HexProc>('$')
        .Set<&TGeneralHighlighter::RoundOpenProc>('(')
        .Set<&TGeneralHighlighter::SlashProc>('/')
        .Set<&TGeneralHighlighter::SemiColonProc>(';')
        .Set<&TGeneralHighlighter::IdentProc>(kWordChars)
        .Set<&TGeneralHighlighter::NumberProc>(kDigits)
        .Set<&TGeneralHighlighter::BraceOpenProc>('{')
        .Set<&TGeneralHighlighter::QuoteProc>("'\"");
    return d;
}

void TGeneralHighlighter::SetComments(TCommentStyles value)
{
    if (value == fComments)
        return;
    fComments = value;
    NotifyChange(this);
}

void TGeneralHighlighter::SetDetectPreprocessor(bool value)
{
    if (value == fDetectPreprocessor)
        return;
    fDetectPreprocessor = value;
    NotifyChange(this);
}

void TGeneralHighlighter::SetStringDelim(TStringDelim value)
{
    if (value == fStringDelim)
        return;
    fStringDelim = value;
    fDelimChar = value == sdDoubleQuote ? '"' : '\'';
    // Strings are cut differently now: the editor must rescan, not just repaint.
    NotifyChange(this);
}

std::string TGeneralHighlighter::IdentifierChars() const
{
    std::string out;
    for (unsigned c = 1; c < 128; ++c)
        if (fIdentChars.Contains(static_cast<unsigned char>(c)))
            out += char(c);
    // 0x80 stands for the whole high half, which SetIdentifierChars adds as one block; every
    // stored code point is then re-encoded as UTF-8.
    if (fIdentChars.Contains(0x80))
        for (char32_t cp : fIdentCharsNonAscii)
            utf8::Append(out, cp);
    return out;
}

void TGeneralHighlighter::SetIdentifierChars(std::string_view chars)
{
    TCharSet set;
    std::vector<char32_t> nonAscii;
    for (std::size_t i = 0; i < chars.size();) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        // Each step consumes one UTF-8 sequence. For "_é" the '_' adds one byte; the two-byte 'é'
        // then adds bytes 0x80-0xFF to the set and its code point U+00E9 to the list.
        const std::size_t len = utf8::SequenceLength(chars, i);
        if (c >= 0x80) {
            set.AddRange(0x80, 0xFF);
            if (len > 1)
                nonAscii.push_back(utf8::Decode(chars, i, len));
        } else if (c != 0) {
            set.Add(c);
        }
        i += len;
    }
    std::sort(nonAscii.begin(), nonAscii.end());
    nonAscii.erase(std::unique(nonAscii.begin(), nonAscii.end()), nonAscii.end());
    fIdentChars = set;
    fIdentCharsNonAscii = std::move(nonAscii);
    // Characters now in the identifier set are taken out of the word break characters.
    SetWordBreakCharacters(WordBreakCharacters() - set);
}

void TGeneralHighlighter::SetKeyWords(std::vector<std::string> words)
{
    // Words are upper-cased first, so "if" and "IF" collapse into one entry after sort and unique.
    for (std::string &w : words)
        w = UpperCaseUtf8(w);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    fKeyWords = std::move(words);
    NotifyChange(nullptr);
}

bool TGeneralHighlighter::IsKeywordAscii(std::string_view word) const
{
    // An entry below the word moves lo past mid, and one above moves hi down to mid. This needs
    // fKeyWords sorted, as SetKeyWords leaves it.
    std::size_t lo = 0, hi = fKeyWords.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int cmp = CompareUpper(fKeyWords[mid], word);
        if (cmp == 0)
            return true;
        if (cmp < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

bool TGeneralHighlighter::IsKeyword(std::string_view word) const
{
    // A word with any byte of 128 or more is first upper-cased as a whole by the same
    // UpperCaseUtf8 that SetKeyWords applied to the entries. Pure ASCII words go straight to the
    // byte comparison.
    for (char c : word)
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsKeywordAscii(UpperCaseUtf8(word));
    return IsKeywordAscii(word);
}

void TGeneralHighlighter::ScanToken()
{
    // The three comment states are tested as a range, so they must stay consecutive in RangeState.
    // A line break goes to the dispatch instead of to the comment body.
    if (fRange >= rsAnsiComment && fRange <= rsCComment && !LineBreakAt(fRun)) {
        fTokenKind = tkComment;
        switch (fRange) {
        case rsAnsiComment: ScanCommentBody("*)"); break;
        case rsPasComment: ScanCommentBody("}"); break;
        default: ScanCommentBody("*/"); break;
        }
        return;
    }
    Dispatch();
}

// Runs through the closing mark (then the comment is closed) or to the end
// of the line (then it stays open for the next line).
void TGeneralHighlighter::ScanCommentBody(std::string_view closer)
{
    // For Pascal "{ a } b" the scan starts after '{' and stops past '}', the range returns to
    // rsNormal, and " b" is scanned as usual.
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, closer);
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        fRange = rsNormal;
}

void TGeneralHighlighter::HashProc()
{
    if (fDetectPreprocessor) {
        fTokenKind = tkPreprocessor;
        // With detection on, the whole rest of the line from '#' is one preprocessor token.
        fRun = lex::ToLineBreak(LineView(), fRun);
        return;
    }
    // A character code such as #13.
    fTokenKind = tkString;
    // "#13" is one three-byte token; a bare '#' is a one-byte string token.
    fRun = SkipWhile(fRun + 1, kDigits);
}

void TGeneralHighlighter::HexProc()
{
    fTokenKind = tkNumber;
    // "$FF" is one number token; a '$' with no hex digit after it is a number token one byte long.
    fRun = SkipWhile(fRun + 1, kHexDigits);
}

void TGeneralHighlighter::RoundOpenProc()
{
    ++fRun;
    if ((fComments & csAnsiStyle) && At(fRun) == '*') {
        fTokenKind = tkComment;
        fRange = rsAnsiComment;
        ++fRun; // "(*)" does not close itself
        ScanCommentBody("*)");
        return;
    }
    fTokenKind = tkSymbol;
    if ((fComments & csAnsiStyle) && At(fRun) == '.')
        ++fRun;
}

void TGeneralHighlighter::SlashProc()
{
    if ((fComments & csCStyle) && At(fRun + 1) == '*') {
        fTokenKind = tkComment;
        fRange = rsCComment;
        fRun += 2;
        ScanCommentBody("*/");
        return;
    }
    if ((fComments & csCPPStyle) && At(fRun + 1) == '/') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
        return;
    }
    fTokenKind = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    // Stops before "..", a range such as 1..5.
    fRun = lex::ScanNumberRun(LineView(), fRun + 1, kNumberChars, true);
    // For "0x1F" the number run stops at 'x', which is not in kNumberChars, and the hex digits
    // then join the same token, so it ends after 'F'.
    if (At(fRun) == 'x')
        fRun = SkipWhile(fRun + 1, kHexDigits);
}

void TGeneralHighlighter::SemiColonProc()
{
    if (fComments & (csAsmStyle | csBasStyle)) {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
        return;
    }
    fTokenKind = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::IdentProc()
{
    fRun = lex::SkipWordChars(LineView(), fRun + 1);
    // The word's text runs from fTokenPos to the new fRun; with no keywords set, the lookup is
    // skipped.
    const bool key = !fKeyWords.empty() && IsKeywordAscii(Line().substr(fTokenPos, fRun - fTokenPos));
    fTokenKind = key ? tkKey : tkIdentifier;
}

void TGeneralHighlighter::BraceOpenProc()
{
    // With Pascal comments on, '{' always opens a comment; the body scan starts after it, so "{}"
    // closes at once.
    if (fComments & csPasStyle) {
        fTokenKind = tkComment;
        fRange = rsPasComment;
        ++fRun;
        ScanCommentBody("}");
        return;
    }
    fTokenKind = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::QuoteProc()
{
    // Both quote characters dispatch here; the one that is not the configured delimiter goes to
    // UnknownProc.
    if (At(fRun) != fDelimChar) {
        UnknownProc();
        return;
    }
    fTokenKind = tkString;
    fRun = lex::ScanQuoted(LineView(), fRun, fDelimChar, lex::TEscape::None, true).End;
}

} // namespace tarvel
