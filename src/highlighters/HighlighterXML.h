#pragma once
#include "highlight/Lexer.h"

namespace tarvel {

// XML and its relatives: a character-driven state machine without word lists
// that tells markup from text, and inside markup element names, attribute
// names and values, entity references, comments, CDATA sections, processing
// instructions and the document type declaration. Attributes whose name holds
// "xmlns" have looks of their own.
class TXMLHighlighter : public TLexer<TXMLHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkAposAttrValue = 0,
        tkAposEntityRef = 1,
        tkAttribute = 2,
        tkCDATA = 3,
        tkComment = 4,
        tkElement = 5,
        tkEntityRef = 6,
        tkEqual = 7,
        tkNull = 8,
        tkProcessingInstruction = 9,
        tkQuoteAttrValue = 10,
        tkQuoteEntityRef = 11,
        tkSpace = 12,
        tkSymbol = 13,
        tkText = 14,
        tknsAposAttrValue = 15,
        tknsAposEntityRef = 16,
        tknsAttribute = 17,
        tknsEqual = 18,
        tknsQuoteAttrValue = 19,
        tknsQuoteEntityRef = 20,
        tkDocType = 21,
        kKindCount,
        tkUnknown = tkSymbol, // every byte belongs to some construct
    };

    // Values of LineState().
    enum TRangeState : int {
        rsAposAttrValue = 0,
        rsAposEntityRef = 1,
        rsAttribute = 2,
        rsCDATA = 3,
        rsComment = 4,
        rsElement = 5,
        rsEntityRef = 6,
        rsEqual = 7,
        rsProcessingInstruction = 8,
        rsQuoteAttrValue = 9,
        rsQuoteEntityRef = 10,
        rsText = 11,
        rsnsAposAttrValue = 12,
        rsnsAposEntityRef = 13,
        rsnsEqual = 14,
        rsnsQuoteAttrValue = 15,
        rsnsQuoteEntityRef = 16,
        rsDocType = 17,
        rsDocTypeSquareBraces = 18,
    };
    static constexpr TLineState kInitialState = rsText;

    static constexpr const char *kLanguageName = "XML";
    static constexpr const char *kBuiltInFilter =
        "XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd";

    TXMLHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    // Kept for the settings only; no scanner looks at it.
    bool WantBracesParsed() const { return fWantBracesParsed; }
    void SetWantBracesParsed(bool value) { fWantBracesParsed = value; }

    THighlighterAttributes *ElementAttri;
    THighlighterAttributes *TextAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *EntityRefAttri;
    THighlighterAttributes *ProcessingInstructionAttri;
    THighlighterAttributes *CDATAAttri;
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *DocTypeAttri;
    THighlighterAttributes *AttributeAttri;
    THighlighterAttributes *NamespaceAttributeAttri;
    THighlighterAttributes *AttributeValueAttri;
    THighlighterAttributes *NamespaceAttributeValueAttri;
    THighlighterAttributes *SymbolAttri;

private:
    friend class TLexer<TXMLHighlighter>;
    static TDispatch BuildDispatch();

    void ScanToken();
    void ScanOnce();

    // The first-character table.
    void SpaceProc();
    void TagOpenProc();
    void GreaterProc();
    void StateProc();

    // Constructs that the line state keeps open.
    void CommentProc();
    void ProcessingInstructionProc();
    void CDATAProc();
    void DocTypeProc();
    void TextProc();

    void ElementProc();
    void AttributeProc();
    void EqualProc(bool ns);
    void ValueProc(unsigned char quote, int kind, TLineState atEntity);
    void EntityRefProc(int kind, TLineState after);

    // Up to the ">" that follows closer, which ends the construct; or the line break.
    void ScanToCloser(unsigned char closer);

    bool fWantBracesParsed = true;
};

} // namespace tarvel
