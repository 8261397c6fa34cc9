/*
 * Renders a highlighter's tokens and each line's end state as tab-separated text records, into a
 * string or a file. dump does the work. It looks up attribute names once, walks the lines with
 * ForEachLine and restores the previous line's state before each ScanLine. It also checks that the
 * tokens tile the line and passes the buffer to a flush callback after every line. The string
 * overloads never flush; the file overload writes whenever the buffer reaches 64 KiB, and once
 * more at the end.
 */
#include "highlight/TokenDump.h"

#include "highlight/HighlighterBase.h"

#include <charconv>
#include <vector>

namespace tarvel {

namespace {

void appendNumber(std::string &out, long long value)
{
    // Enough for any long long: at most 19 digits and a sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// Backslash is doubled, so a written "\t" can be told from a real backslash followed by t.
void appendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
}

template <class Flush>
void dump(TCustomHighlighter &highlighter, std::string_view text, std::string &out, std::int64_t firstLine,
          Flush &&flush)
{
    TLineState previous = 0;
    TLineTokens tokens;
    // Names by attribute index, looked up once rather than per token.
    std::vector<std::string_view> names;
    // An attribute index without an attribute object is named "-", so names stays indexable by
    // every index below AttributeCount.
    for (int i = 0, n = highlighter.AttributeCount(); i < n; ++i)
        if (const THighlighterAttributes *a = highlighter.AttributeAt(i))
            names.push_back(a->Name());
        else
            names.push_back("-");
    ForEachLine(
        text,
        [&](std::string_view line, std::int64_t number) {
            // The first line starts from the reset state; every later one resumes from the state
            // the line before it ended in.
            if (number == firstLine)
                highlighter.ResetLineState();
            else
                highlighter.SetLineState(previous);
            highlighter.ScanLine(line, number - 1, tokens);
            std::size_t expected = 0;
            for (const TLineToken &token : tokens) {
                // Tokens must follow each other without gaps; anything else
                // is a lexer fault the dump should show, not hide.
                if (token.Start != expected || token.Length == 0 || token.Start + token.Length > line.size()) {
                    appendNumber(out, number);
                    out += "\terror\tno progress\n";
                    // One error record replaces the rest of the line's tokens, but the line's
                    // state record below is still written.
                    break;
                }
                expected = token.Start + token.Length;
                appendNumber(out, number);
                out += '\t';
                appendNumber(out, static_cast<long long>(token.Start));
                out += '\t';
                out += token.Attribute >= 0 && std::size_t(token.Attribute) < names.size()
                    ? names[std::size_t(token.Attribute)]
                    : std::string_view("-");
                out += '\t';
                appendEscaped(out, line.substr(token.Start, token.Length));
                out += '\n';
            }
            // Kept for SetLineState on the next line.
            previous = highlighter.LineState();
            appendNumber(out, number);
            out += "\tstate\t";
            appendNumber(out, static_cast<long long>(previous));
            out += '\n';
            flush(out);
        },
        firstLine);
}

} // namespace

void DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::string &out, std::int64_t firstLine)
{
    dump(highlighter, text, out, firstLine, [](std::string &) {});
}

bool DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::FILE *file)
{
    bool ok = true;
    std::string out;
    const auto write = [&](std::string &buf) {
        // After a failed write, later output is dropped, but buffers are still cleared so memory
        // stays bounded.
        if (ok && !buf.empty() && std::fwrite(buf.data(), 1, buf.size(), file) != buf.size())
            ok = false;
        buf.clear();
    };
    // Memory stays bounded however large the file is.
    dump(highlighter, text, out, 1, [&](std::string &buf) {
        if (buf.size() >= (1u << 16))
            write(buf);
    });
    write(out);
    // A failing fflush also reports failure, so buffered bytes that never reached the file are
    // caught.
    return ok && std::fflush(file) == 0;
}

std::string DumpTokens(TCustomHighlighter &highlighter, std::string_view text)
{
    std::string out;
    DumpTokens(highlighter, text, out);
    return out;
}

} // namespace tarvel
