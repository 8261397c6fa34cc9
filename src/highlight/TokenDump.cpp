#include "highlight/TokenDump.h"

#include "highlight/HighlighterBase.h"

#include <charconv>

namespace tarvel {

namespace {

void appendNumber(std::string &out, long long value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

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
void dump(TCustomHighlighter &highlighter, std::string_view text, std::string &out, Flush &&flush)
{
    TLineState previous = 0;
    ForEachLine(text, [&](std::string_view line, int index) {
        if (index == 0)
            highlighter.ResetLineState();
        else
            highlighter.SetLineState(previous);
        highlighter.StartLine(line, index);
        // Every token but the line end covers at least one byte; more tokens
        // than that means a lexer that stopped advancing.
        std::size_t budget = line.size() + 1;
        while (!highlighter.AtLineEnd()) {
            if (budget-- == 0) {
                appendNumber(out, index + 1);
                out += "\terror\tno progress\n";
                break;
            }
            appendNumber(out, index + 1);
            out += '\t';
            appendNumber(out, static_cast<long long>(highlighter.TokenStart()));
            out += '\t';
            const THighlighterAttributes *attribute = highlighter.TokenAttribute();
            out += attribute ? std::string_view(attribute->Name()) : std::string_view("-");
            out += '\t';
            appendEscaped(out, highlighter.TokenView());
            out += '\n';
            highlighter.NextToken();
        }
        previous = highlighter.LineState();
        appendNumber(out, index + 1);
        out += "\tstate\t";
        appendNumber(out, static_cast<long long>(previous));
        out += '\n';
        flush(out);
    });
}

} // namespace

void DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::string &out)
{
    dump(highlighter, text, out, [](std::string &) {});
}

bool DumpTokens(TCustomHighlighter &highlighter, std::string_view text, std::FILE *file)
{
    bool ok = true;
    std::string out;
    const auto write = [&](std::string &buf) {
        if (ok && !buf.empty() && std::fwrite(buf.data(), 1, buf.size(), file) != buf.size())
            ok = false;
        buf.clear();
    };
    // Memory stays bounded however large the file is.
    dump(highlighter, text, out, [&](std::string &buf) {
        if (buf.size() >= (1u << 16))
            write(buf);
    });
    write(out);
    return ok && std::fflush(file) == 0;
}

std::string DumpTokens(TCustomHighlighter &highlighter, std::string_view text)
{
    std::string out;
    DumpTokens(highlighter, text, out);
    return out;
}

} // namespace tarvel
