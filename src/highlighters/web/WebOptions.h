/*
 * Holds the option values of the web highlighters and of their engine, each read by a getter and
 * written by a setter. Every setter shown goes through Set, which stores a value only when it
 * differs from the one held and then calls the registered change handler. Writing an equal value
 * therefore raises no notification. TWebHtmlOptions adds the embedding switches and the flag that
 * defers the versions to the engine. TWebEngineOptions adds the WML version.
 */
#pragma once
// Option sets of the web highlighters and of their engine.
#include "highlight/HighlighterBase.h"
#include "highlighters/web/WebScan.h"

namespace tarvel {

// Versions and PHP tag forms; a change calls the owner's handler.
class TWebOptionsBase {
public:
    virtual ~TWebOptionsBase() = default;

    web::THtmlVersion HtmlVersion() const { return fHtmlVersion; }
    web::TCssVersion CssVersion() const { return fCssVersion; }
    web::TPhpVersion PhpVersion() const { return fPhpVersion; }
    bool PhpShortOpenTag() const { return fPhpShortOpenTag; }
    bool PhpAspTags() const { return fPhpAspTags; }
    void SetHtmlVersion(web::THtmlVersion value) { Set(fHtmlVersion, value); }
    void SetCssVersion(web::TCssVersion value) { Set(fCssVersion, value); }
    void SetPhpVersion(web::TPhpVersion value) { Set(fPhpVersion, value); }
    void SetPhpShortOpenTag(bool value) { Set(fPhpShortOpenTag, value); }
    void SetPhpAspTags(bool value) { Set(fPhpAspTags, value); }

    // Replaces any handler set earlier; each options object notifies one handler.
    void SetChangeHandler(TChangeHandler handler) { fChanged = handler; }

protected:
    // Shared by the setters of the derived classes too; T needs == and assignment, and an equal
    // value returns before anything is stored or reported.
    template <class T>
    void Set(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        // With no handler set, the change is stored silently; the handler receives its own context
        // and a null second argument.
        if (fChanged)
            fChanged.callback(fChanged.context, nullptr);
    }

private:
    web::THtmlVersion fHtmlVersion = web::shvXHtml10Transitional;
    web::TCssVersion fCssVersion = web::scvCss21;
    web::TPhpVersion fPhpVersion = web::spvPhp5;
    bool fPhpShortOpenTag = true;
    bool fPhpAspTags = false;
    TChangeHandler fChanged;
};

// A highlighter's own options: which languages are embedded, and whether
// the versions come from the engine instead.
class TWebHtmlOptions : public TWebOptionsBase {
public:
    bool CssEmbeded() const { return fCssEmbeded; }
    bool PhpEmbeded() const { return fPhpEmbeded; }
    bool EsEmbeded() const { return fEsEmbeded; }
    bool UseEngineOptions() const { return fUseEngineOptions; }
    void SetCssEmbeded(bool value) { Set(fCssEmbeded, value); }
    void SetPhpEmbeded(bool value) { Set(fPhpEmbeded, value); }
    void SetEsEmbeded(bool value) { Set(fEsEmbeded, value); }
    void SetUseEngineOptions(bool value) { Set(fUseEngineOptions, value); }

private:
    bool fCssEmbeded = true;
    bool fPhpEmbeded = true;
    bool fEsEmbeded = true;
    // False by default, so a highlighter uses its own versions until told to follow the engine's.
    bool fUseEngineOptions = false;
};

// Engine-wide options: the shared versions and PHP tag forms, plus a WML version that only the
// engine holds.
class TWebEngineOptions : public TWebOptionsBase {
public:
    web::TWmlVersion WmlVersion() const { return fWmlVersion; }
    void SetWmlVersion(web::TWmlVersion value) { Set(fWmlVersion, value); }

private:
    web::TWmlVersion fWmlVersion = web::swvWml13;
};

} // namespace tarvel
