#include "textops/ParagraphFormat.h"

#include "base/Utf8.h"

#include <algorithm>
#include <vector>

namespace tarvel {

namespace {

using Text = std::u32string;
using TextView = std::u32string_view;

constexpr char32_t Space = U' ';
constexpr char32_t Tab = U'\t';

bool IsTrimmed(char32_t c) { return c <= Space; }

TextView TrimLeft(TextView s)
{
    std::size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i]))
        ++i;
    return s.substr(i);
}

TextView TrimRight(TextView s)
{
    std::size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1]))
        --n;
    return s.substr(0, n);
}

TextView Trim(TextView s) { return TrimRight(TrimLeft(s)); }

Text Spaces(std::int64_t count) { return Text(count > 0 ? static_cast<std::size_t>(count) : 0, Space); }

std::int64_t Length(TextView s) { return static_cast<std::int64_t>(s.size()); }

std::vector<Text> SplitLines(TextView text)
{
    std::vector<Text> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' || text[i] == U'\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void RemoveTabs(Text &s) { std::erase(s, Tab); }

// Cuts a line into pieces of at most width characters, at the last space that
// leaves the piece within the width, else after width characters.
void WrapLine(Text line, std::int64_t width, std::vector<Text> &out)
{
    RemoveTabs(line);
    TextView rest = line;
    while (Length(rest) > width) {
        const TextView head = rest.substr(0, static_cast<std::size_t>(width));
        const std::size_t space = head.rfind(Space);
        if (space != TextView::npos) {
            out.emplace_back(TrimRight(rest.substr(0, space)));
            rest = TrimLeft(rest.substr(space + 1));
        } else {
            out.emplace_back(head);
            rest = rest.substr(static_cast<std::size_t>(width));
        }
    }
    out.emplace_back(rest);
}

Text AlignLeft(TextView line, std::int64_t left)
{
    Text out = Spaces(left);
    bool lastSpace = false;
    for (char32_t c : Trim(line)) {
        if (c == Space && lastSpace)
            continue;
        lastSpace = c == Space;
        out.push_back(c);
    }
    return out;
}

Text AlignCenter(TextView line, const TMargins &m)
{
    const Text body = Spaces(m.Left) + Text(Trim(line));
    const std::int64_t pad = (m.Right - Length(body)) / 2;
    return Spaces(pad) + body + Spaces(pad);
}

Text AlignRight(TextView line, const TMargins &m)
{
    const Text body = Spaces(m.Left) + Text(Trim(line));
    return Spaces(m.Right - Length(body)) + body;
}

// The text as one paragraph in lines: the first at most width characters
// long, the others one less. A break goes at the last space of the line being
// filled, else the line is cut where it is full.
std::vector<Text> Reflow(const std::vector<Text> &lines, std::int64_t width)
{
    Text all;
    for (const Text &line : lines) {
        all += line;
        all.push_back(Space);
    }
    RemoveTabs(all);

    std::vector<Text> out;
    Text current;
    std::int64_t lead = 1; // the first line is counted from 1, the others from 2
    // The final character is the space added behind the last line: never a
    // reason to break.
    const std::size_t scanEnd = all.empty() ? 0 : all.size() - 1;
    for (std::size_t p = 0; p < scanEnd;) {
        const char32_t c = all[p];
        if (Length(current) + lead <= width || current.empty()) {
            // An empty line takes its first character whatever the width, so
            // a width of one still makes progress.
            current.push_back(c);
            ++p;
            continue;
        }
        if (c == Space) {
            out.push_back(std::move(current));
            current.clear();
            lead = 2;
            ++p;
            continue;
        }
        const std::size_t space = current.rfind(Space);
        if (space == Text::npos) {
            out.push_back(std::move(current));
            current.clear();
        } else {
            Text rest = current.substr(space + 1);
            current.resize(space);
            out.push_back(std::move(current));
            current = std::move(rest);
        }
        lead = 2;
        // The same character is looked at again against the new line.
    }
    out.push_back(std::move(current));
    if (!all.empty())
        out.back().push_back(Space);
    return out;
}

Text JustifyLine(const Text &line, std::int64_t target)
{
    const std::int64_t gaps = std::count(line.begin(), line.end(), Space);
    if (Trim(line).empty() || gaps == 0)
        return line;
    const std::int64_t total = gaps + target - Length(line);
    const std::int64_t each = total / gaps - 1;
    std::int64_t extra = total % gaps;
    Text out;
    out.reserve(line.size() + static_cast<std::size_t>(std::max<std::int64_t>(0, total)));
    for (char32_t c : line) {
        out.push_back(c);
        if (c != Space)
            continue;
        std::int64_t add = std::max<std::int64_t>(0, each);
        if (extra > 0) {
            ++add;
            --extra;
        }
        out.append(static_cast<std::size_t>(add), Space);
    }
    return out;
}

std::vector<Text> Justify(const std::vector<Text> &lines, const TMargins &m)
{
    const std::vector<Text> flowed = Reflow(lines, m.Right - m.Left - m.Paragraph);
    std::vector<Text> out;
    out.reserve(flowed.size());
    for (std::size_t i = 0; i < flowed.size(); ++i) {
        Text line = flowed[i];
        if (i + 1 < flowed.size() && !Trim(flowed[i + 1]).empty()) {
            const bool first = i == 0 || Trim(flowed[i - 1]).empty();
            if (first)
                line = Spaces(m.Paragraph) + JustifyLine(line, m.Right - m.Left - m.Paragraph);
            else
                line = JustifyLine(line, m.Right - m.Left);
        }
        out.push_back(Spaces(m.Left) + line);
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

std::string FormatParagraph(std::string_view utf8, int align, const TMargins &margins,
                            std::string_view lineBreak)
{
    if (utf8.empty() || !MarginsUsable(align, margins))
        return {};
    const std::vector<Text> lines = SplitLines(DecodeUtf8(utf8));
    std::vector<Text> formatted;
    if (align == paJustify) {
        formatted = Justify(lines, margins);
    } else {
        std::vector<Text> wrapped;
        for (const Text &line : lines)
            WrapLine(line, margins.Right - margins.Left, wrapped);
        formatted.reserve(wrapped.size());
        for (const Text &line : wrapped) {
            if (align == paLeft)
                formatted.push_back(AlignLeft(line, margins.Left));
            else if (align == paCenter)
                formatted.push_back(AlignCenter(line, margins));
            else
                formatted.push_back(AlignRight(line, margins));
        }
    }
    const std::u32string breakText = DecodeUtf8(lineBreak);
    Text joined;
    for (const Text &line : formatted) {
        joined += line;
        joined += breakText;
    }
    return EncodeUtf8(TrimRight(joined));
}

} // namespace tarvel
