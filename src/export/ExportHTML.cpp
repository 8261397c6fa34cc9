/*
 * Writes highlighted text as an XHTML document, or as just the pre block when a fragment is asked
 * for. The constructor registers the four bytes that markup reserves with the base escaper.
 * PrepareExport builds one span opening per highlighter attribute, and the run hooks copy the
 * opening that matches the attribute recorded by ApplyTokenAttribute. BuildHeader emits a style
 * sheet whose class names match those spans, and BuildFooter closes what the header opened.
 */
#include "export/ExportHTML.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tarvel {

namespace {

constexpr std::string_view kDocType = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
constexpr std::string_view kNamespace = "http://www.w3.org/1999/xhtml";
constexpr std::string_view kHighlighterSuffix = "highlighter";
constexpr std::string_view kLineEnd = "\r\n";

// Resolves a system colour first, then writes red, green and blue as two uppercase hex digits
// each, high nibble first: red 255, green 128, blue 0 gives "#FF8000".
std::string colorValue(TColor value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const TColor c = ResolveSystemColor(value);
    std::string out = "#";
    for (unsigned part : {colorRed(c), colorGreen(c), colorBlue(c)}) {
        out += kHex[part >> 4];
        out += kHex[part & 15];
    }
    return out;
}

} // namespace

TExporterHTML::TExporterHTML()
{
    fDefaultFilter = "HTML Documents (*.htm;*.html)|*.htm;*.html";
    // Only what markup reserves: the text is UTF-8 and declared so.
    SetReplacement('"', "&quot;");
    SetReplacement('&', "&amp;");
    SetReplacement('<', "&lt;");
    SetReplacement('>', "&gt;");
}

// Uses the dynamic type, so a subclass reached through a base reference gives its own name. The
// demangled buffer is freed through std::free by the unique_ptr. If demangling fails, the mangled
// name is used as it stands. Everything through the last "::" is then cut, and everything from the
// first '<': "tarvel::TPasHighlighter" gives "TPasHighlighter".
std::string TExporterHTML::HighlighterClassName(const TCustomHighlighter &highlighter)
{
    const char *mangled = typeid(highlighter).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    if (const auto angle = name.find('<'); angle != std::string::npos)
        name.erase(angle);
    return name;
}

// Traced: "TPasHighlighter" loses its leading T to give "PasHighlighter". A tail matching
// "highlighter" in any case is dropped, leaving "Pas". Joining gives "Pas1.Reserved Word". That is
// lowercased, '.' and '_' become '-', and any other character outside a-z, 0-9 and '-' (here the
// space) is dropped, giving "pas1-reservedword".
std::string TExporterHTML::AttributeClassName(std::string_view highlighterClass, std::string_view attributeName)
{
    std::string shortName(highlighterClass);
    if (!shortName.empty() && (shortName[0] == 'T' || shortName[0] == 't'))
        shortName.erase(0, 1);
    if (shortName.size() >= kHighlighterSuffix.size()) {
        std::string tail = shortName.substr(shortName.size() - kHighlighterSuffix.size());
        for (char &c : tail)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (tail == kHighlighterSuffix)
            shortName.resize(shortName.size() - kHighlighterSuffix.size());
    }
    const std::string joined = shortName + "1." + std::string(attributeName);
    std::string out;
    out.reserve(joined.size());
    for (char c : joined) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c == '.' || c == '_')
            c = '-';
        if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            out += c;
    }
    return out;
}

void TExporterHTML::PrepareExport()
{
    const TCustomHighlighter &h = *Highlighter();
    const std::string hlClass = HighlighterClassName(h);
    const int count = h.AttributeCount();
    // Slot 0 stands for attribute -1. Slot 0, and the slot of any attribute AttributeAt returns
    // null for, keep the empty class, so the lookups in the run hooks always find an entry.
    fSpanOpen.assign(std::size_t(count) + 1, "<span class=\"\">");
    for (int i = 0; i < count; ++i)
        if (const THighlighterAttributes *a = h.AttributeAt(i))
            fSpanOpen[std::size_t(i) + 1] = "<span class=\"" + AttributeClassName(hlClass, a->Name()) + "\">";
}

void TExporterHTML::ApplyTokenAttribute(int attribute)
{
    // Recorded before the base call, because the run hooks receive only change flags and styles,
    // not the attribute whose span they must open.
    fCurrentAttribute = attribute;
    TCustomExporter::ApplyTokenAttribute(attribute);
}

void TExporterHTML::OpenFirstRun(bool, bool, TFontStyles) { AppendOutput(fSpanOpen[std::size_t(fCurrentAttribute + 1)]); }
void TExporterHTML::OpenRun(bool, bool, TFontStyles) { AppendOutput(fSpanOpen[std::size_t(fCurrentAttribute + 1)]); }
void TExporterHTML::CloseRun(bool, bool, TFontStyles) { AppendOutput("</span>"); }
void TExporterHTML::CloseLastRun() { AppendOutput("</span>"); }
std::string_view TExporterHTML::LineBreak() const { return kLineEnd; }

// One rule per attribute that is not null, named exactly as PrepareExport names the spans. A
// background is written only when UseBackground is set, and any colour of clNone is left out so
// the body rule applies.
std::string TExporterHTML::StyleSheet() const
{
    const TCustomHighlighter &h = *Highlighter();
    const std::string hlClass = HighlighterClassName(h);
    std::string out;
    for (int i = 0, n = h.AttributeCount(); i < n; ++i) {
        const THighlighterAttributes *a = h.AttributeAt(i);
        if (!a)
            continue;
        // Appended piece by piece: GCC 12 warns wrongly on "." + string.
        out += '.';
        out += AttributeClassName(hlClass, a->Name());
        out += " { ";
        if (UseBackground() && a->Background() != clNone)
            out += "background-color: " + colorValue(a->Background()) + "; ";
        if (a->Foreground() != clNone)
            out += "color: " + colorValue(a->Foreground()) + "; ";
        if (a->Style() & fsBold)
            out += "font-weight: bold; ";
        if (a->Style() & fsItalic)
            out += "font-style: italic; ";
        if (a->Style() & fsUnderline)
            out += "text-decoration: underline; ";
        if (a->Style() & fsStrikeOut)
            out += "text-decoration: line-through; ";
        out += "}";
        out += kLineEnd;
    }
    return out;
}

std::string TExporterHTML::BuildHeader()
{
    std::string out;
    // In fragment mode the doctype, head, style sheet and body are skipped. The pre, code and font
    // span are still opened, so BuildFooter can close them the same way in both modes.
    if (!fCreateHTMLFragment) {
        const auto line = [&out](std::string_view text) {
            out += text;
            out += kLineEnd;
        };
        line(kDocType);
        line("<html xmlns=\"" + std::string(kNamespace) + "\">");
        line("<head>");
        line("<title>" + EscapeText(Title()) + "</title>");
        line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
        line("<meta name=\"generator\" content=\"Tarvel HTML exporter\" />");
        line("<style type=\"text/css\">");
        line("<!--");
        // The page colours come from the font colour and the exporter's own Color, both resolved
        // like the attribute colours.
        line("body { color: " + colorValue(Font().Color) + "; background-color: " + colorValue(Color()) + "; }");
        out += StyleSheet();
        line("-->");
        line("</style>");
        line("</head>");
        line("<body>");
    }
    // A reader without the named font still shows a fixed-pitch face.
    out += "<pre>\r\n<code><span style=\"font: " + std::to_string(Font().Size) + "pt " + EscapeText(Font().Name) +
           ", monospace;\">";
    return out;
}

std::string TExporterHTML::BuildFooter()
{
    // Every line already ends with its line end: one more inside the pre
    // block would show as an extra empty line.
    std::string out = "</span></code></pre>\r\n";
    // The closing body and html tags are written only when BuildHeader opened them.
    if (!fCreateHTMLFragment)
        out += "</body>\r\n</html>";
    return out;
}

} // namespace tarvel
