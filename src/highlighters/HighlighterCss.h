#pragma once
#include "highlight/Lexer.h"
#include "highlight/NameTable.h"

#include <array>
#include <string_view>

namespace tarvel {

// Style sheets, by their coarse structure: a selector is one token up to its
// brace, a rule body tells listed property names from others, and a value
// after a colon or comma is one token up to the next comma, semicolon or
// brace, with numbers, strings and hexadecimal colours picked out. Comments
// span lines and resume the structure they began in.
class TCssHighlighter : public TLexer<TCssHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkProperty = 1,
        tkSelector = 2,
        tkNull = 3,
        tkSpace = 4,
        tkString = 5,
        tkSymbol = 6,
        tkText = 7, // no scanner produces it
        tkUndefProperty = 8,
        tkValue = 9,
        tkColor = 10,
        tkNumber = 11,
        kKindCount,
        tkUnknown = tkText, // every byte starts some construct
    };

    // Values of LineState(): the structure state in the low byte. Inside a
    // comment the low byte is rsComment and the state to resume sits above
    // it, so a comment opened in a selector and one opened in a rule body
    // end their lines in different states.
    enum TRangeState : int {
        rsComment = 0,
        rsRuleBody = 2,
        rsSelector = 3,
        rsAfterSemicolon = 4,
        rsValue = 5,
    };
    static constexpr int kStructureBits = 8;
    static constexpr TLineState kStructureMask = (TLineState(1) << kStructureBits) - 1;
    static constexpr TLineState kInitialState = rsSelector;
    // The line state of a comment that returns to resume when it closes.
    static constexpr TLineState CommentState(TLineState resume) { return resume << kStructureBits; }

    static constexpr const char *kLanguageName = "Cascading Style Sheet";
    static constexpr const char *kBuiltInFilter = "Cascading Stylesheets (*.css)|*.css";

    // The property index of CSS level 2.
    static const std::string_view kPropertyNames;

    TCssHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }
    void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens) final;

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *PropertyAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *UndefPropertyAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *ColorAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *TextAttri;
    THighlighterAttributes *ValueAttri;

private:
    friend class TLexer<TCssHighlighter>;

    // One token from fRun; ScanLine runs the same scan over locals.
    void ScanToken();

    const TNameTable<3> *fProperties = nullptr;
    // Attribute index of each token kind, for ScanLine.
    std::array<int, kKindCount> fKindIndex{};
};

} // namespace tarvel
