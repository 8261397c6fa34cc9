#include "textops/ParagraphFormat.h"

#include <algorithm>
#include <vector>

namespace tarvel {

namespace {

// Formatting works on the UTF-8 bytes as they are: every character it looks
// at (space, TAB, the trimmed ones) is ASCII, and a character is counted at
// its first byte, so no cut falls inside a sequence.

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::int64_t CountCharacters(std::string_view s)
{
    return std::count_if(s.begin(), s.end(), StartsCharacter);
}

// The bytes of the first count characters of s.
std::size_t CharactersEnd(std::string_view s, std::int64_t count)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (StartsCharacter(s[i]) && count-- == 0)
            return i;
    return s.size();
}

std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

bool TrimsEmpty(std::string_view s) { return TrimLeft(s).empty(); }

void AppendSpaces(std::string &out, std::int64_t count)
{
    if (count > 0)
        out.append(static_cast<std::size_t>(count), ' ');
}

void AppendAligned(std::string_view line, int align, const TMargins &m, std::string &out)
{
    if (align == paLeft) {
        AppendSpaces(out, m.Left);
        bool lastSpace = false;
        for (char c : Trim(line)) {
            if (c == ' ' && lastSpace)
                continue;
            lastSpace = c == ' ';
            out.push_back(c);
        }
        return;
    }
    const std::string_view body = Trim(line);
    const std::int64_t left = std::max<std::int64_t>(m.Left, 0);
    const std::int64_t free = m.Right - left - CountCharacters(body);
    const std::int64_t pad = align == paCenter ? free / 2 : free;
    AppendSpaces(out, pad);
    AppendSpaces(out, left);
    out += body;
    if (align == paCenter)
        AppendSpaces(out, pad);
}

// Cuts a line into pieces of at most width characters, at the last space that
// leaves the piece within the width, else after width characters, and appends
// each piece aligned.
void WrapLine(std::string_view line, int align, const TMargins &m, std::string_view lineBreak, std::string &out)
{
    std::string withoutTabs;
    if (line.find('\t') != std::string_view::npos) {
        withoutTabs = line;
        std::erase(withoutTabs, '\t');
        line = withoutTabs;
    }
    const std::int64_t width = m.Right - m.Left;
    std::string_view rest = line;
    for (std::size_t cut = CharactersEnd(rest, width); cut < rest.size(); cut = CharactersEnd(rest, width)) {
        const std::size_t space = rest.substr(0, cut).rfind(' ');
        if (space != std::string_view::npos) {
            AppendAligned(TrimRight(rest.substr(0, space)), align, m, out);
            rest = TrimLeft(rest.substr(space + 1));
        } else {
            AppendAligned(rest.substr(0, cut), align, m, out);
            rest = rest.substr(cut);
        }
        out += lineBreak;
    }
    AppendAligned(rest, align, m, out);
    out += lineBreak;
}

struct TFlowedLine {
    std::size_t start;
    std::size_t length;
    std::int64_t chars;
};

// The text as one paragraph in lines: the first at most width characters
// long, the others one less. A break goes at the last space of the line being
// filled, else the line is cut where it is full.
std::optional<std::vector<TFlowedLine>> Reflow(std::string_view all, std::int64_t width, const TProgress &progress)
{
    std::vector<TFlowedLine> out;
    std::size_t nextReport = 0;
    std::size_t lineStart = 0;
    std::int64_t chars = 0;
    std::size_t lastSpace = std::string_view::npos;
    std::int64_t lead = 1; // the first line is counted from 1, the others from 2
    // The final character is the space added behind the last line: never a
    // reason to break.
    const std::size_t scanEnd = all.empty() ? 0 : all.size() - 1;
    for (std::size_t p = 0; p < scanEnd;) {
        if (progress && p >= nextReport) {
            if (!progress(p, all.size()))
                return std::nullopt;
            nextReport = p + ProgressByteStep;
        }
        if (chars > 0 && all[p] != ' ') {
            // A word that fits goes in whole; the last byte is a space, so
            // the word ends before it.
            const std::size_t end = all.find(' ', p);
            const std::int64_t n = CountCharacters(all.substr(p, end - p));
            if (chars + n - 1 + lead <= width) {
                chars += n;
                p = end;
                continue;
            }
        }
        std::size_t next = p + 1;
        while (next < all.size() && !StartsCharacter(all[next]))
            ++next;
        if (chars + lead <= width || chars == 0) {
            // An empty line takes its first character whatever the width, so
            // a width of one still makes progress.
            if (all[p] == ' ')
                lastSpace = p;
            ++chars;
            p = next;
            continue;
        }
        lead = 2;
        if (all[p] == ' ') {
            out.push_back({lineStart, p - lineStart, chars});
            lineStart = p + 1;
            chars = 0;
            lastSpace = std::string_view::npos;
            p = next;
        } else if (lastSpace != std::string_view::npos) {
            const std::int64_t before = CountCharacters(all.substr(lineStart, lastSpace - lineStart));
            out.push_back({lineStart, lastSpace - lineStart, before});
            chars -= before + 1;
            lineStart = lastSpace + 1;
            lastSpace = std::string_view::npos;
        } else {
            out.push_back({lineStart, p - lineStart, chars});
            lineStart = p;
            chars = 0;
        }
        // A character that did not go in is looked at again against the new line.
    }
    out.push_back({lineStart, all.size() - lineStart, CountCharacters(all.substr(lineStart))});
    return out;
}

void AppendJustified(std::string_view line, std::int64_t chars, std::int64_t target, std::string &out)
{
    const std::int64_t gaps = std::count(line.begin(), line.end(), ' ');
    if (gaps == 0 || TrimsEmpty(line)) {
        out += line;
        return;
    }
    const std::int64_t total = gaps + target - chars;
    const std::int64_t each = std::max<std::int64_t>(0, total / gaps - 1);
    std::int64_t extra = total % gaps;
    std::size_t from = 0;
    for (std::size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', from)) {
        out.append(line.substr(from, space + 1 - from));
        AppendSpaces(out, each + (extra > 0 ? 1 : 0));
        --extra;
        from = space + 1;
    }
    out.append(line.substr(from));
}

std::optional<std::string> Justify(std::string_view text, const TMargins &m, std::string_view lineBreak,
                                   const TProgress &progress)
{
    // The lines joined by one space each, with one behind the last, no TABs.
    std::string all(text.size() + 1, ' ');
    char *to = all.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            *to++ = ' ';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c != '\t') {
            *to++ = c;
        }
    }
    if (text.back() != '\r' && text.back() != '\n')
        *to++ = ' ';
    all.resize(std::size_t(to - all.data()));

    const std::int64_t firstWidth = m.Right - m.Left - m.Paragraph;
    const std::optional<std::vector<TFlowedLine>> flowed = Reflow(all, firstWidth, progress);
    if (!flowed)
        return std::nullopt;
    const std::vector<TFlowedLine> &lines = *flowed;
    const std::string_view view(all);
    auto lineText = [&](std::size_t i) { return view.substr(lines[i].start, lines[i].length); };
    std::string out;
    out.reserve(all.size() + all.size() / 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        AppendSpaces(out, m.Left);
        const std::string_view line = lineText(i);
        if (i + 1 < lines.size() && !TrimsEmpty(lineText(i + 1))) {
            const bool first = i == 0 || TrimsEmpty(lineText(i - 1));
            if (first)
                AppendSpaces(out, m.Paragraph);
            AppendJustified(line, lines[i].chars, first ? firstWidth : m.Right - m.Left, out);
        } else {
            out += line;
        }
        out += lineBreak;
    }
    return out;
}

} // namespace

bool MarginsUsable(int align, const TMargins &m)
{
    for (std::int64_t margin : {m.Left, m.Right, m.Paragraph})
        if (margin > MaxMargin)
            return false;
    const std::int64_t width = m.Right - m.Left - (align == paJustify ? m.Paragraph : 0);
    return width >= 1;
}

std::optional<std::string> FormatParagraph(std::string_view utf8, int align, const TMargins &margins,
                                           std::string_view lineBreak, const TProgress &progress)
{
    if (utf8.empty() || !MarginsUsable(align, margins))
        return std::string();
    if (align == paJustify) {
        std::optional<std::string> out = Justify(utf8, margins, lineBreak, progress);
        if (!out)
            return std::nullopt;
        std::size_t n = out->size();
        while (n > 0 && static_cast<unsigned char>((*out)[n - 1]) <= ' ')
            --n;
        out->resize(n);
        return out;
    }
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    std::size_t start = 0;
    for (std::size_t line = 0; start < utf8.size(); ++line) {
        if (progress && line % ProgressRowStep == 0 && !progress(start, utf8.size()))
            return std::nullopt;
        std::size_t end = start;
        while (end < utf8.size() && utf8[end] != '\r' && utf8[end] != '\n')
            ++end;
        WrapLine(utf8.substr(start, end - start), align, margins, lineBreak, out);
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    out.resize(TrimRight(out).size());
    return out;
}

std::string FormatParagraph(std::string_view utf8, int align, const TMargins &margins,
                            std::string_view lineBreak)
{
    return FormatParagraph(utf8, align, margins, lineBreak, TProgress()).value_or(std::string());
}

} // namespace tarvel
