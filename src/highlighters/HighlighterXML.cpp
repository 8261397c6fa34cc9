/*
 * Colours XML with a state machine whose state, fRange, is left as it is at a line break.
 * Comments, CDATA sections, processing instructions, DOCTYPE declarations and attribute values can
 * therefore span lines. ScanOnce sends text and those constructs straight to their scanners. Every
 * tag state goes through the byte dispatch, where StateProc picks the element, attribute, equals,
 * value or entity scanner. Each scanner sets the kind and the next state, and ScanToken drops
 * empty tokens and scans again. Attributes whose name holds "xmlns" run through a parallel set of
 * namespace states and kinds.
 */
#include "highlighters/HighlighterXML.h"

#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

#include <cstring>

namespace tarvel {

namespace {

using lex::IsLineBreak;

// Every non-ASCII byte is part of a name, so names in any script are whole.
constexpr TCharTable kNameChars(TCharSet::FromPattern("-.0-9:A-Z_a-z") | TCharSet::Range(128, 255));
// A tab starts a white-space token of its own.
constexpr TCharTable kSpaceTail(TCharSet::Range(1, 32) - TCharSet::FromPattern("\t\n\r"));

} // namespace

TXMLHighlighter::TDispatch TXMLHighlighter::BuildDispatch()
{
    TDispatch d;
    // '<' and '>' lie inside 33 to 255 and are set after that range, so they reach their own
    // scanners instead of StateProc.
    d.Set<&TXMLHighlighter::StateProc>(TCharSet::Range(33, 255))
        .Set<&TXMLHighlighter::SpaceProc>(TCharSet::Range(1, 32) - TCharSet::FromPattern("\n\r"))
        .Set<&TXMLHighlighter::TagOpenProc>('<')
        .Set<&TXMLHighlighter::GreaterProc>('>');
    return d;
}

TXMLHighlighter::TXMLHighlighter()
{
    using namespace colours;
    // Looks first, then registration in the language's own order.
    auto element = std::make_unique<THighlighterAttributes>("Element Name");
    element->SetForeground(Maroon);
    element->SetStyle(fsBold);
    auto text = std::make_unique<THighlighterAttributes>("Text");
    text->SetForeground(Black);
    text->SetStyle(fsBold);
    auto space = std::make_unique<THighlighterAttributes>("Whitespace");
    auto entity = std::make_unique<THighlighterAttributes>("Entity Reference");
    entity->SetForeground(Blue);
    entity->SetStyle(fsBold);
    auto pi = std::make_unique<THighlighterAttributes>("Processing Instruction");
    pi->SetForeground(Blue);
    auto cdata = std::make_unique<THighlighterAttributes>("CDATA Section");
    cdata->SetForeground(Olive);
    cdata->SetStyle(fsItalic);
    auto comment = std::make_unique<THighlighterAttributes>("Comment");
    comment->SetForeground(Gray);
    comment->SetBackground(Silver);
    comment->SetStyle(fsBold | fsItalic);
    auto docType = std::make_unique<THighlighterAttributes>("DOCTYPE Section");
    docType->SetForeground(Blue);
    docType->SetStyle(fsItalic);
    auto attribute = std::make_unique<THighlighterAttributes>("Attribute Name");
    attribute->SetForeground(Maroon);
    auto nsAttribute = std::make_unique<THighlighterAttributes>("Namespace Attribute Name");
    nsAttribute->SetForeground(Red);
    auto value = std::make_unique<THighlighterAttributes>("Attribute Value");
    value->SetForeground(Navy);
    value->SetStyle(fsBold);
    auto nsValue = std::make_unique<THighlighterAttributes>("Namespace Attribute Value");
    nsValue->SetForeground(Red);
    nsValue->SetStyle(fsBold);
    auto symbol = std::make_unique<THighlighterAttributes>("Symbol");
    symbol->SetForeground(Blue);

    // Symbol is registered first and Text last. BindKinds and BindDefaults below find these
    // attributes by their display names.
    SymbolAttri = RegisterAttribute(std::move(symbol));
    ProcessingInstructionAttri = RegisterAttribute(std::move(pi));
    DocTypeAttri = RegisterAttribute(std::move(docType));
    CommentAttri = RegisterAttribute(std::move(comment));
    ElementAttri = RegisterAttribute(std::move(element));
    AttributeAttri = RegisterAttribute(std::move(attribute));
    NamespaceAttributeAttri = RegisterAttribute(std::move(nsAttribute));
    AttributeValueAttri = RegisterAttribute(std::move(value));
    NamespaceAttributeValueAttri = RegisterAttribute(std::move(nsValue));
    EntityRefAttri = RegisterAttribute(std::move(entity));
    CDATAAttri = RegisterAttribute(std::move(cdata));
    SpaceAttri = RegisterAttribute(std::move(space));
    TextAttri = RegisterAttribute(std::move(text));
    BindAttributes();
    // Every entity reference, whether in text or in either quote of any value, shares one
    // attribute, and both equals kinds use Symbol.
    BindKinds({{tkAposAttrValue, "Attribute Value"}, {tkAposEntityRef, "Entity Reference"},
               {tkAttribute, "Attribute Name"}, {tkCDATA, "CDATA Section"}, {tkComment, "Comment"},
               {tkElement, "Element Name"}, {tkEntityRef, "Entity Reference"}, {tkEqual, "Symbol"},
               {tkProcessingInstruction, "Processing Instruction"}, {tkQuoteAttrValue, "Attribute Value"},
               {tkQuoteEntityRef, "Entity Reference"}, {tkSpace, "Whitespace"}, {tkSymbol, "Symbol"},
               {tkText, "Text"}, {tknsAposAttrValue, "Namespace Attribute Value"},
               {tknsAposEntityRef, "Entity Reference"}, {tknsAttribute, "Namespace Attribute Name"},
               {tknsEqual, "Symbol"}, {tknsQuoteAttrValue, "Namespace Attribute Value"},
               {tknsQuoteEntityRef, "Entity Reference"}, {tkDocType, "DOCTYPE Section"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Attribute Name"}, {dakKeyword, "Element Name"},
                  {dakWhitespace, "Whitespace"}, {dakSymbol, "Symbol"}});
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    // A document starts in text, outside any tag.
    fRange = rsText;
    SetDefaultFilter(kBuiltInFilter);
}

// Unlike kNameChars, this leaves out ':', so a word ends at a namespace prefix.
TCharSet TXMLHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte, so a word never ends inside a UTF-8 character.
    return TCharSet::FromPattern("-.0-9A-Z_a-z") | TCharSet::Range(128, 255);
}

bool TXMLHighlighter::FilterIsCustom() const { return DefaultFilter() != kBuiltInFilter; }

std::string TXMLHighlighter::SampleSource() const
{
    return "<?xml version=\"1.0\"?>\r\n"
           "<!DOCTYPE root [\r\n"
           "  ]>\r\n"
           "<!-- Comment -->\r\n"
           "<root version=\"&test;\">\r\n"
           "  <![CDATA[ **CDATA section** ]]>\r\n"
           // Beyond the classic lines: plain and namespace values in both
           // quotes, and text with an entity reference.
           "  <x:item xmlns:x=\"urn:x&amp;\" xmlns='a&lt;b' id='a&gt;' v=\"1\">Text &amp; more</x:item>\r\n"
           "</root>";
}

void TXMLHighlighter::ScanToken()
{
    // Several scanners may find nothing where they start (an empty value
    // before its closing quote, text before "&"); such a token is dropped
    // and the scan goes on in the state it set. The state always moves on
    // to one whose scanner takes the byte, so this ends within a few steps.
    do
        ScanOnce();
    while (fRun == fTokenPos && fTokenKind != tkNull);
}

void TXMLHighlighter::ScanOnce()
{
    // Text and the multi-line constructs are scanned whatever byte comes next. Any other state
    // goes through the byte dispatch, so blanks, '<' and '>' inside a tag get their own scanners.
    switch (fRange) {
    case rsCDATA: CDATAProc(); break;
    case rsComment: CommentProc(); break;
    case rsProcessingInstruction: ProcessingInstructionProc(); break;
    case rsText: TextProc(); break;
    case rsDocType:
    case rsDocTypeSquareBraces: DocTypeProc(); break;
    default: Dispatch(); break;
    }
}

void TXMLHighlighter::SpaceProc()
{
    fTokenKind = tkSpace;
    // The first byte may be a tab or any other blank, but the tail stops at a tab, so "  \t" gives
    // two tokens, "  " and "\t".
    fRun = SkipWhile(fRun + 1, kSpaceTail);
}

void TXMLHighlighter::GreaterProc()
{
    fTokenKind = tkSymbol;
    // A '>' reached through the dispatch ends any tag, and the bytes after it are read as text.
    fRange = rsText;
    ++fRun;
}

void TXMLHighlighter::TagOpenProc()
{
    // A closing tag's slash joins the "<" token, so ElementProc sees the name alone.
    std::size_t pos = fRun + 1;
    if (At(pos) == '/')
        ++pos;
    const auto follows = [this](std::size_t at, const char *word) {
        for (std::size_t i = 0; word[i]; ++i)
            if (At(at + i) != static_cast<unsigned char>(word[i]))
                return false;
        return true;
    };
    fTokenKind = tkSymbol;
    fRange = rsElement;
    // Tokens made here: "<!--" with the comment state; "<!DOCTYP" of DOCTYPE kind; "<![CDATA" of
    // CDATA kind, leaving the final '[' to CDATAProc; "<!" alone otherwise; "<?" as a processing
    // instruction; a plain "<" or "</" with the element state.
    if (At(pos) == '!') {
        if (follows(pos + 1, "--")) {
            fRange = rsComment;
            pos += 3;
        } else if (follows(pos + 1, "DOCTYPE")) {
            // The token stops before the final E, which the declaration's
            // own scanner takes.
            fTokenKind = tkDocType;
            fRange = rsDocType;
            pos += 7;
        } else if (follows(pos + 1, "[CDATA[")) {
            fTokenKind = tkCDATA;
            fRange = rsCDATA;
            pos += 7;
        } else {
            pos += 1;
        }
    } else if (At(pos) == '?') {
        fTokenKind = tkProcessingInstruction;
        fRange = rsProcessingInstruction;
        pos += 1;
    }
    fRun = pos;
}

void TXMLHighlighter::CommentProc()
{
    // The line break is a token of its own, and rsComment is left as it is, so the comment goes on
    // over the line break.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    // The closer is a symbol token of its own; a "--" without ">" stays inside the comment.
    if (At(fRun) == '-' && At(fRun + 1) == '-' && At(fRun + 2) == '>') {
        fTokenKind = tkSymbol;
        fRange = rsText;
        fRun += 3;
        return;
    }
    fTokenKind = tkComment;
    std::size_t pos = fRun;
    // Stops before "-->" or at the line end, so "abc -->" gives the comment "abc " and then the
    // closer.
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(++pos))
        if (c == '-' && At(pos + 1) == '-' && At(pos + 2) == '>')
            break;
    fRun = pos;
}

void TXMLHighlighter::ScanToCloser(unsigned char closer)
{
    std::size_t pos = fRun;
    // pos is already past the '>' when it is tested, so pos - 2 is the byte before it, and pos >=
    // 2 keeps that index inside the line. The '>' is part of the token. With no closer on the
    // line, the state stays and the construct goes on over the line break.
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(pos)) {
        ++pos;
        if (c == '>' && pos >= 2 && At(pos - 2) == closer) {
            fRange = rsText;
            break;
        }
    }
    fRun = pos;
}

void TXMLHighlighter::ProcessingInstructionProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkProcessingInstruction;
    ScanToCloser('?');
}

void TXMLHighlighter::CDATAProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkCDATA;
    ScanToCloser(']');
}

void TXMLHighlighter::DocTypeProc()
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkDocType;
    std::size_t pos = fRun;
    // Inside the internal subset, the token runs up to and including ']' and the state returns to
    // the declaration. With no ']', the rest of the line stays in the subset.
    if (fRange == rsDocTypeSquareBraces) {
        for (unsigned char c = At(pos); !IsLineBreak(c); c = At(pos)) {
            ++pos;
            if (c == ']') {
                fRange = rsDocType;
                break;
            }
        }
        fRun = pos;
        return;
    }
    // The sample's first lines: after "<!DOCTYP", this takes "E root [" and sets the subset state.
    // On the next line "  ]" returns to rsDocType, and then ">" ends the declaration.
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(pos)) {
        ++pos;
        if (c == '>') {
            // What follows on the line is read as attributes.
            fRange = rsAttribute;
            break;
        }
        if (c == '[') {
            // The internal subset: to its "]", or on over the line break.
            fRange = rsDocTypeSquareBraces;
            for (c = At(pos); !IsLineBreak(c); c = At(pos)) {
                ++pos;
                if (c == ']') {
                    fRange = rsDocType;
                    break;
                }
            }
            break;
        }
    }
    fRun = pos;
}

void TXMLHighlighter::TextProc()
{
    const unsigned char first = At(fRun);
    // Control bytes, tabs and line breaks among them, and '<' are left to the byte dispatch.
    if (first < ' ' || first == '<') {
        Dispatch();
        return;
    }
    fTokenKind = tkText;
    std::size_t pos = fRun;
    // Spaces stay inside a text token, which ends at a control byte, '&' or '<'. For example,
    // "Text &amp; more" gives "Text ", "&amp;" and " more". If the first byte is '&', the token is
    // empty and ScanToken goes straight on in the entity state.
    for (unsigned char c = first; c >= ' ' && c != '&' && c != '<'; c = At(pos))
        ++pos;
    if (At(pos) == '&')
        fRange = rsEntityRef;
    fRun = pos;
}

void TXMLHighlighter::StateProc()
{
    switch (fRange) {
    case rsElement: ElementProc(); break;
    case rsAttribute: AttributeProc(); break;
    case rsEqual: EqualProc(false); break;
    case rsnsEqual: EqualProc(true); break;
    case rsQuoteAttrValue: ValueProc('"', tkQuoteAttrValue, rsQuoteEntityRef); break;
    case rsnsQuoteAttrValue: ValueProc('"', tknsQuoteAttrValue, rsnsQuoteEntityRef); break;
    case rsAposAttrValue: ValueProc('\'', tkAposAttrValue, rsAposEntityRef); break;
    case rsnsAposAttrValue: ValueProc('\'', tknsAposAttrValue, rsnsAposEntityRef); break;
    case rsQuoteEntityRef: EntityRefProc(tkQuoteEntityRef, rsQuoteAttrValue); break;
    case rsnsQuoteEntityRef: EntityRefProc(tknsQuoteEntityRef, rsnsQuoteAttrValue); break;
    case rsAposEntityRef: EntityRefProc(tkAposEntityRef, rsAposAttrValue); break;
    case rsnsAposEntityRef: EntityRefProc(tknsAposEntityRef, rsnsAposAttrValue); break;
    case rsEntityRef: EntityRefProc(tkEntityRef, rsText); break;
    default:
        // A state no scanner stores: read on as text.
        fRange = rsText;
        TextProc();
        break;
    }
}

void TXMLHighlighter::ElementProc()
{
    std::size_t pos = fRun;
    // A slash here stays in the token, and ':' is a name byte, so "x:item" is one element token;
    // attributes come next.
    if (At(pos) == '/')
        ++pos;
    fTokenKind = tkElement;
    fRange = rsAttribute;
    fRun = SkipWhile(pos, kNameChars);
}

void TXMLHighlighter::AttributeProc()
{
    const unsigned char c = At(fRun);
    // ValueProc stops before the closing quote and sets this state, so the quote becomes a symbol
    // here; a stray quote is taken the same way.
    if (c == '"' || c == '\'') {
        // The closing quote of a value.
        fTokenKind = tkSymbol;
        ++fRun;
        return;
    }
    // A name holding "xmlns" anywhere, as in "xmlns" or "xmlns:x", starts a namespace attribute. A
    // byte outside the name set, such as '=' or '/', leaves the token empty with the equals state
    // set, so ScanToken runs EqualProc on that byte.
    const std::size_t end = SkipWhile(fRun, kNameChars);
    if (LineView().substr(fRun, end - fRun).find("xmlns") != std::string_view::npos) {
        fTokenKind = tknsAttribute;
        fRange = rsnsEqual;
    } else {
        fTokenKind = tkAttribute;
        fRange = rsEqual;
    }
    fRun = end;
}

void TXMLHighlighter::EqualProc(bool ns)
{
    fTokenKind = ns ? tknsEqual : tkEqual;
    std::size_t pos = fRun;
    // The token runs through the opening quote: "='" becomes the equals kind and sets the
    // apostrophe value state. The '/' of "<br/>" becomes a symbol and returns to the element
    // state. Any other byte is carried along until one of these or the line end.
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(pos)) {
        ++pos;
        if (c == '"') {
            fRange = ns ? rsnsQuoteAttrValue : rsQuoteAttrValue;
            break;
        }
        if (c == '\'') {
            fRange = ns ? rsnsAposAttrValue : rsAposAttrValue;
            break;
        }
        if (c == '/') {
            fTokenKind = tkSymbol;
            fRange = rsElement;
            break;
        }
    }
    fRun = pos;
}

void TXMLHighlighter::ValueProc(unsigned char quote, int kind, TLineState atEntity)
{
    fTokenKind = kind;
    std::size_t pos = fRun;
    // The loop breaks before its increment, so the closing quote stays for AttributeProc. At '&'
    // the value's entity state is set, and at the line end the value state carries on to the next
    // line. An empty value leaves an empty token here.
    for (unsigned char c = At(pos); !IsLineBreak(c); c = At(++pos)) {
        if (c == '&') {
            fRange = atEntity;
            break;
        }
        if (c == quote) {
            fRange = rsAttribute;
            break;
        }
    }
    fRun = pos;
}

void TXMLHighlighter::EntityRefProc(int kind, TLineState after)
{
    fTokenKind = kind;
    // The state is restored before the scan, so a reference is always one token. It ends after ';'
    // or before the first byte at or below a space: "&amp;" is whole, and "& more" gives "&"
    // alone.
    fRange = after;
    std::size_t pos = fRun;
    for (unsigned char c = At(pos); c > ' '; c = At(pos)) {
        ++pos;
        if (c == ';')
            break;
    }
    fRun = pos;
}

} // namespace tarvel
