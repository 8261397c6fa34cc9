/*
 * Decides, as ">" or a space is typed, whether the text just before the caret is an opening tag
 * "<name", and builds the text that closes it. TagClosingText scans back from the caret to a "<"
 * and checks the name with IsXmlName for XML or the caller's isHtmlTag for HTML. For a space it
 * also looks ahead for a ">" that already closes the tag.
 */
#include "textops/TagClose.h"

namespace tarvel {

namespace {

// Setting bit 0x20 folds 'A'-'Z' onto 'a'-'z', so one range test covers both cases; e.g. 'Q'
// (0x51) becomes 'q' (0x71).
bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool EndsTagScan(unsigned char c)
{
    // A "/" here means "</x" and "<x/" never qualify, and a space stops the scan, so "<a href" is
    // not taken as a tag named "a href".
    return c <= ' ' || c == '&' || c == '/' || c == ';' || c == '>';
}

} // namespace

bool IsXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up pass one by one, so each byte of a UTF-8 character is accepted.
        const bool startChar = IsAsciiLetter(c) || c == '_' || c == ':' || c >= 0x80;
        const bool laterChar = startChar || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(i == 0 ? startChar : laterChar))
            return false;
    }
    return true;
}

std::optional<std::string> TagClosingText(std::string_view line, std::size_t caret, char typed,
                                          TTagKind kind,
                                          const std::function<bool(std::string_view)> &isHtmlTag)
{
    if (kind == TTagKind::None || (typed != '>' && typed != ' ') || caret > line.size())
        return std::nullopt;
    // Walks left until the byte before open is "<"; the name is then [open, caret). E.g. line
    // "a<div" with caret 5 stops at open 2, name "div".
    std::size_t open = caret;
    for (;;) {
        if (open == 0)
            return std::nullopt;
        const auto c = static_cast<unsigned char>(line[open - 1]);
        if (c == '<')
            break;
        if (EndsTagScan(c))
            return std::nullopt;
        --open;
    }
    const std::string_view name = line.substr(open, caret - open);
    // HTML names are checked for emptiness here, before isHtmlTag is asked; IsXmlName rejects an
    // empty name itself.
    const bool qualifies = kind == TTagKind::Xml ? IsXmlName(name) : (!name.empty() && isHtmlTag(name));
    if (!qualifies)
        return std::nullopt;
    if (typed == ' ') {
        // A ">" further on, before any "<", means the tag is closed already.
        for (std::size_t i = caret; i < line.size() && line[i] != '<'; ++i)
            if (line[i] == '>')
                return std::nullopt;
    }
    // The result starts with the typed character, e.g. a space after "<div" gives " ></div>".
    std::string text = typed == ' ' ? " >" : ">";
    text += "</";
    text += name;
    text += '>';
    return text;
}

} // namespace tarvel
