/*
 * Declares the engine that holds each look under a fixed public field. It also has a name-sorted
 * list that owns those looks and a per-kind table that points into the list. The public fields are
 * null until the constructor fills them, and they stay valid until the engine is destroyed.
 * Copying is deleted, which ties the field pointers and the handlers' context pointer to a single
 * engine.
 */
#pragma once
// The scanning component behind the web highlighters: it owns the look of
// every token (one attribute list shared by all attached highlighters), the
// engine-wide options and the heredoc labels, and tells its highlighters to
// rescan when any of them changes.
#include "highlight/HighlighterBase.h"
#include "highlighters/web/WebOptions.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {

// Only pointers to highlighters are kept, so a forward declaration is enough here.
class TWebBase;

class TWebEngine : public TPersistent {
public:
    TWebEngine();
    ~TWebEngine() override;
    TWebEngine(const TWebEngine &) = delete;
    TWebEngine &operator=(const TWebEngine &) = delete;

    // Sorted by name without regard to case.
    int AttributeCount() const { return int(fAttributes.size()); }
    // The index runs over the name-sorted list, from 0 to AttributeCount() - 1; any other value
    // gives null.
    THighlighterAttributes *AttributeAt(int index) const;
    // The inverse of AttributeAt; it gives -1 for an attribute the engine does not own.
    int AttributeIndex(const THighlighterAttributes *attribute) const;
    // The look of a token kind (none for the line end).
    THighlighterAttributes *KindAttribute(int kind) const;

    TWebEngineOptions &Options() { return fOptions; }
    const TWebEngineOptions &Options() const { return fOptions; }
    // Filled once by the constructor from the script tables.
    const std::vector<std::string> &PhpHereDocList() const { return fPhpHereDocList; }

    // Called by a highlighter as it attaches and detaches.
    void AddHighlighter(TWebBase *highlighter);
    // Does nothing for a highlighter that is not attached; the destructor detaches every one still
    // listed by calling its SetEngine(nullptr).
    void RemoveHighlighter(TWebBase *highlighter);

    // Each field points at an attribute owned by fAttributes and is set by the constructor from
    // the recipe table.
    THighlighterAttributes *MLWhitespaceAttri = nullptr;
    THighlighterAttributes *MLCommentAttri = nullptr;
    THighlighterAttributes *MLTextAttri = nullptr;
    THighlighterAttributes *MLEscapeAttri = nullptr;
    THighlighterAttributes *MLSymbolAttri = nullptr;
    THighlighterAttributes *MLTagAttri = nullptr;
    THighlighterAttributes *MLTagNameAttri = nullptr;
    THighlighterAttributes *MLTagNameUndefAttri = nullptr;
    THighlighterAttributes *MLTagKeyAttri = nullptr;
    THighlighterAttributes *MLTagKeyUndefAttri = nullptr;
    THighlighterAttributes *MLTagKeyValueAttri = nullptr;
    THighlighterAttributes *MLTagKeyValueQuotedAttri = nullptr;
    THighlighterAttributes *MLErrorAttri = nullptr;
    THighlighterAttributes *CssWhitespaceAttri = nullptr;
    THighlighterAttributes *CssRulesetWhitespaceAttri = nullptr;
    THighlighterAttributes *CssSelectorAttri = nullptr;
    THighlighterAttributes *CssSelectorUndefAttri = nullptr;
    THighlighterAttributes *CssSelectorClassAttri = nullptr;
    THighlighterAttributes *CssSelectorIdAttri = nullptr;
    THighlighterAttributes *CssSpecialAttri = nullptr;
    THighlighterAttributes *CssCommentAttri = nullptr;
    THighlighterAttributes *CssPropAttri = nullptr;
    THighlighterAttributes *CssPropUndefAttri = nullptr;
    THighlighterAttributes *CssValAttri = nullptr;
    THighlighterAttributes *CssValUndefAttri = nullptr;
    THighlighterAttributes *CssValStringAttri = nullptr;
    THighlighterAttributes *CssValNumberAttri = nullptr;
    THighlighterAttributes *CssSymbolAttri = nullptr;
    THighlighterAttributes *CssErrorAttri = nullptr;
    THighlighterAttributes *EsWhitespaceAttri = nullptr;
    THighlighterAttributes *EsIdentifierAttri = nullptr;
    THighlighterAttributes *EsKeyAttri = nullptr;
    THighlighterAttributes *EsCommentAttri = nullptr;
    THighlighterAttributes *EsStringAttri = nullptr;
    THighlighterAttributes *EsNumberAttri = nullptr;
    THighlighterAttributes *EsSymbolAttri = nullptr;
    THighlighterAttributes *EsErrorAttri = nullptr;
    THighlighterAttributes *PhpWhitespaceAttri = nullptr;
    THighlighterAttributes *PhpCliInlineTextAttri = nullptr;
    THighlighterAttributes *PhpIdentifierAttri = nullptr;
    THighlighterAttributes *PhpKeyAttri = nullptr;
    THighlighterAttributes *PhpFunctionAttri = nullptr;
    THighlighterAttributes *PhpVariableAttri = nullptr;
    THighlighterAttributes *PhpConstAttri = nullptr;
    THighlighterAttributes *PhpMethodAttri = nullptr;
    THighlighterAttributes *PhpStringAttri = nullptr;
    THighlighterAttributes *PhpStringSpecialAttri = nullptr;
    THighlighterAttributes *PhpCommentAttri = nullptr;
    THighlighterAttributes *PhpDocCommentAttri = nullptr;
    THighlighterAttributes *PhpDocCommentTagAttri = nullptr;
    THighlighterAttributes *PhpSymbolAttri = nullptr;
    THighlighterAttributes *PhpNumberAttri = nullptr;
    THighlighterAttributes *PhpErrorAttri = nullptr;
    THighlighterAttributes *InactiveAttri = nullptr;

private:
    // A plain function taking a void context, in the form of handler that attributes and options
    // accept; the context is the engine.
    static void ChangedThunk(void *context, TPersistent *sender);
    void Changed();

    // Owner of every attribute, kept sorted by case-insensitive name.
    std::vector<std::unique_ptr<THighlighterAttributes>> fAttributes;
    // Indexed by token kind; slots that no kind fills stay null.
    std::array<THighlighterAttributes *, web::kWebKindCount> fKinds{};
    TWebEngineOptions fOptions;
    std::vector<std::string> fPhpHereDocList;
    // Not owned: each highlighter must detach before it is destroyed, since Changed and the
    // destructor call through every listed pointer.
    std::vector<TWebBase *> fHighlighters;
};

} // namespace tarvel
