#include "highlighters/HighlighterGeneral.h"

#include "highlighters/TextCase.h"

#include <algorithm>

namespace tarvel {
namespace {

// Words are ASCII whatever IdentifierChars says; it only serves word
// selection in the editor.
constexpr TCharSet kWordChars = TCharSet::FromPattern("0-9A-Z_a-z");
constexpr TCharSet kDigits = TCharSet::FromPattern("0-9");
constexpr TCharSet kHexDigits = TCharSet::FromPattern("0-9A-Fa-f");
constexpr TCharSet kSpaceBytes = TCharSet::Range(1, 9) | TCharSet::FromPattern("\x0b\x0c") | TCharSet::Range(14, 32);

// What the bytes 0x80-0x9F stand for in the classic Western code page; 0 where
// it defines no character. 0xA0-0xFF are Latin-1 there.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char32_t DecodeUtf8(std::string_view s, std::size_t pos, std::size_t len)
{
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[pos + i])); };
    switch (len) {
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return b(0);
    }
}

// Entries are upper case; the candidate is compared as if upper-cased, so
// the lexer's lookup needs no copy of the word.
int CompareUpper(std::string_view entry, std::string_view word)
{
    const std::size_t n = std::min(entry.size(), word.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(entry[i]);
        unsigned char b = static_cast<unsigned char>(word[i]);
        if (b >= 'a' && b <= 'z')
            b = static_cast<unsigned char>(b - 'a' + 'A');
        if (a != b)
            return a < b ? -1 : 1;
    }
    return entry.size() < word.size() ? -1 : entry.size() > word.size() ? 1 : 0;
}

} // namespace

TGeneralHighlighter::TGeneralHighlighter()
{
    fCommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    fIdentifierAttri = AddAttribute("Identifier");
    fKeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    fNumberAttri = AddAttribute("Number");
    fSpaceAttri = AddAttribute("Space");
    fStringAttri = AddAttribute("String");
    fSymbolAttri = AddAttribute("Symbol");
    fPreprocessorAttri = AddAttribute("Preprocessor");
    BindAttributes();
    fKindAttributes = {fCommentAttri, fIdentifierAttri, fKeyAttri, nullptr, fNumberAttri,
                       fPreprocessorAttri, fSpaceAttri, fStringAttri, fSymbolAttri, fSymbolAttri};

    fIdentChars = TCharSet::Range('!', 255);
    for (char32_t cp : kCp1252High)
        if (cp)
            fIdentCharsNonAscii.push_back(cp);
    for (char32_t cp = 0xA0; cp <= 0xFF; ++cp)
        fIdentCharsNonAscii.push_back(cp);
    std::sort(fIdentCharsNonAscii.begin(), fIdentCharsNonAscii.end());

    MakeMethodTables();
    fRange = rsNormal;
}

void TGeneralHighlighter::MakeMethodTables()
{
    for (int c = 0; c < 256; ++c) {
        ScanProc proc = &TGeneralHighlighter::UnknownProc;
        if (c == 0)
            proc = &TGeneralHighlighter::NullProc;
        else if (c == '\n')
            proc = &TGeneralHighlighter::LFProc;
        else if (c == '\r')
            proc = &TGeneralHighlighter::CRProc;
        else if (kSpaceBytes.Contains(static_cast<unsigned char>(c)))
            proc = &TGeneralHighlighter::SpaceProc;
        else if (c == '#')
            proc = &TGeneralHighlighter::HashProc;
        else if (c == '$')
            proc = &TGeneralHighlighter::HexProc;
        else if (c == '(')
            proc = &TGeneralHighlighter::RoundOpenProc;
        else if (c == '/')
            proc = &TGeneralHighlighter::SlashProc;
        else if (kDigits.Contains(static_cast<unsigned char>(c)))
            proc = &TGeneralHighlighter::NumberProc;
        else if (c == ';')
            proc = &TGeneralHighlighter::SemiColonProc;
        else if (kWordChars.Contains(static_cast<unsigned char>(c)))
            proc = &TGeneralHighlighter::IdentProc;
        else if (c == '{')
            proc = &TGeneralHighlighter::BraceOpenProc;
        fProcTable[c] = proc;
    }
    fProcTable[static_cast<unsigned char>(fDelimChar)] = &TGeneralHighlighter::StringProc;
}

THighlighterAttributes *TGeneralHighlighter::DefaultAttribute(int kind) const
{
    switch (kind) {
    case dakComment: return fCommentAttri;
    case dakIdentifier: return fIdentifierAttri;
    case dakKeyword: return fKeyAttri;
    case dakString: return fStringAttri;
    case dakWhitespace: return fSpaceAttri;
    case dakSymbol: return fSymbolAttri;
    default: return nullptr;
    }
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
    MakeMethodTables();
    // Strings are cut differently now: the editor must rescan, not just repaint.
    NotifyChange(this);
}

std::string TGeneralHighlighter::IdentifierChars() const
{
    std::string out;
    for (unsigned c = 1; c < 128; ++c)
        if (fIdentChars.Contains(static_cast<unsigned char>(c)))
            out += char(c);
    if (fIdentChars.Contains(0x80))
        for (char32_t cp : fIdentCharsNonAscii)
            AppendUtf8(out, cp);
    return out;
}

void TGeneralHighlighter::SetIdentifierChars(std::string_view chars)
{
    TCharSet set;
    std::vector<char32_t> nonAscii;
    for (std::size_t i = 0; i < chars.size();) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        const std::size_t len = utf8::SequenceLength(chars, i);
        if (c >= 0x80) {
            set.AddRange(0x80, 0xFF);
            if (len > 1)
                nonAscii.push_back(DecodeUtf8(chars, i, len));
        } else if (c != 0) {
            set.Add(c);
        }
        i += len;
    }
    std::sort(nonAscii.begin(), nonAscii.end());
    nonAscii.erase(std::unique(nonAscii.begin(), nonAscii.end()), nonAscii.end());
    fIdentChars = set;
    fIdentCharsNonAscii = std::move(nonAscii);
    SetWordBreakCharacters(WordBreakCharacters() - set);
}

void TGeneralHighlighter::SetKeyWords(std::vector<std::string> words)
{
    for (std::string &w : words)
        w = UpperCaseUtf8(w);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    fKeyWords = std::move(words);
    NotifyChange(nullptr);
}

bool TGeneralHighlighter::IsKeywordAscii(std::string_view word) const
{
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
    for (char c : word)
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsKeywordAscii(UpperCaseUtf8(word));
    return IsKeywordAscii(word);
}

THighlighterAttributes *TGeneralHighlighter::TokenAttribute() const
{
    return fKindAttributes[fTokenId];
}

void TGeneralHighlighter::NextToken()
{
    fTokenPos = fRun;
    const unsigned char c = At(fRun);
    if (fRange >= rsAnsiComment && fRange <= rsCComment && !AtLineBreak(fRun)) {
        fTokenId = tkComment;
        switch (fRange) {
        case rsAnsiComment: ScanCommentBody('*', ')'); break;
        case rsPasComment: ScanCommentBody('}', 0); break;
        default: ScanCommentBody('*', '/'); break;
        }
        return;
    }
    (this->*fProcTable[c])();
}

bool TGeneralHighlighter::AtLineBreak(std::size_t pos) const
{
    const unsigned char c = At(pos);
    return c == 0 || c == '\n' || c == '\r';
}

void TGeneralHighlighter::ScanToLineEnd()
{
    while (!AtLineBreak(fRun))
        ++fRun;
}

// Runs through the closing mark (then the comment is closed) or to the end
// of the line (then it stays open for the next line).
void TGeneralHighlighter::ScanCommentBody(char closeFirst, char closeSecond)
{
    while (!AtLineBreak(fRun)) {
        if (At(fRun) == static_cast<unsigned char>(closeFirst)
            && (closeSecond == 0 || At(fRun + 1) == static_cast<unsigned char>(closeSecond))) {
            fRun += closeSecond == 0 ? 1 : 2;
            fRange = rsNormal;
            return;
        }
        ++fRun;
    }
}

void TGeneralHighlighter::NullProc()
{
    fTokenId = tkNull;
}

void TGeneralHighlighter::SpaceProc()
{
    fTokenId = tkSpace;
    fRun = SkipWhile(fRun + 1, kSpaceBytes);
}

void TGeneralHighlighter::LFProc()
{
    fTokenId = tkSpace;
    ++fRun;
}

void TGeneralHighlighter::CRProc()
{
    fTokenId = tkSpace;
    ++fRun;
    if (At(fRun) == '\n')
        ++fRun;
}

void TGeneralHighlighter::HashProc()
{
    if (fDetectPreprocessor) {
        fTokenId = tkPreprocessor;
        ScanToLineEnd();
        return;
    }
    // A character code such as #13.
    fTokenId = tkString;
    do
        ++fRun;
    while (kDigits.Contains(At(fRun)));
}

void TGeneralHighlighter::HexProc()
{
    fTokenId = tkNumber;
    do
        ++fRun;
    while (kHexDigits.Contains(At(fRun)));
}

void TGeneralHighlighter::RoundOpenProc()
{
    ++fRun;
    if ((fComments & csAnsiStyle) && At(fRun) == '*') {
        fTokenId = tkComment;
        fRange = rsAnsiComment;
        ++fRun; // "(*)" does not close itself
        ScanCommentBody('*', ')');
        return;
    }
    fTokenId = tkSymbol;
    if ((fComments & csAnsiStyle) && At(fRun) == '.')
        ++fRun;
}

void TGeneralHighlighter::SlashProc()
{
    if ((fComments & csCStyle) && At(fRun + 1) == '*') {
        fTokenId = tkComment;
        fRange = rsCComment;
        fRun += 2;
        ScanCommentBody('*', '/');
        return;
    }
    if ((fComments & csCPPStyle) && At(fRun + 1) == '/') {
        fTokenId = tkComment;
        ScanToLineEnd();
        return;
    }
    fTokenId = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::NumberProc()
{
    fTokenId = tkNumber;
    ++fRun;
    for (;;) {
        const unsigned char c = At(fRun);
        if (kDigits.Contains(c) || c == 'E' || c == 'e') {
            ++fRun;
        } else if (c == '.') {
            if (At(fRun + 1) == '.') // a range such as 1..5
                return;
            ++fRun;
        } else if (c == 'x') {
            HexProc();
            return;
        } else {
            return;
        }
    }
}

void TGeneralHighlighter::SemiColonProc()
{
    if (fComments & (csAsmStyle | csBasStyle)) {
        fTokenId = tkComment;
        ScanToLineEnd();
        return;
    }
    fTokenId = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::IdentProc()
{
    fRun = SkipWhile(fRun + 1, kWordChars);
    const bool key = !fKeyWords.empty() && IsKeywordAscii(Line().substr(fTokenPos, fRun - fTokenPos));
    fTokenId = key ? tkKey : tkIdentifier;
}

void TGeneralHighlighter::BraceOpenProc()
{
    if (fComments & csPasStyle) {
        fTokenId = tkComment;
        fRange = rsPasComment;
        ++fRun;
        ScanCommentBody('}', 0);
        return;
    }
    fTokenId = tkSymbol;
    ++fRun;
}

void TGeneralHighlighter::StringProc()
{
    fTokenId = tkString;
    const unsigned char d = static_cast<unsigned char>(fDelimChar);
    if (At(fRun + 1) == d && At(fRun + 2) == d)
        fRun += 2;
    ++fRun;
    while (!AtLineBreak(fRun) && At(fRun) != d)
        ++fRun;
    if (At(fRun) == d)
        ++fRun;
}

void TGeneralHighlighter::UnknownProc()
{
    fTokenId = tkUnknown;
    fRun += CharLengthAt(fRun);
}

} // namespace tarvel
