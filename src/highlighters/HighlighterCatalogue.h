#pragma once
#include "highlighters/HighlighterSelection.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class TCustomHighlighter;
class TWebEngine;

struct THighlighterInstance {
    std::string Name; // also the base name of its settings file
    TCustomHighlighter *Highlighter = nullptr;
};

// The program's highlighter instances: created once, in a fixed order, each
// configured with its own filter and colours, and shared by every document,
// printout and export of its language.
class THighlighterCatalogue {
public:
    THighlighterCatalogue();
    ~THighlighterCatalogue();
    THighlighterCatalogue(const THighlighterCatalogue &) = delete;
    THighlighterCatalogue &operator=(const THighlighterCatalogue &) = delete;

    // In creation order.
    const std::vector<THighlighterInstance> &Instances() const { return fInstances; }
    std::vector<TCustomHighlighter *> Highlighters() const;
    TCustomHighlighter *FindInstance(std::string_view instanceName) const;

    // By language name; built once, but filters are read on every lookup,
    // so an edited filter takes effect at once.
    const HighlighterList &List() const { return fList; }
    TCustomHighlighter *HighlighterForFile(std::string_view fileName) const;
    // The document's choice: nullptr when untitled, plain text when no
    // language claims the extension.
    TCustomHighlighter *PickHighlighterByName(std::string_view fileName) const;
    TCustomHighlighter *PlainText() const { return fPlainText; }
    // The engine behind the web highlighters (it has no settings file).
    TWebEngine *WebEngine() const { return fWebEngine.get(); }

    // Every language's filter, then "All files|*.*|".
    std::string OpenDialogFilter() const;

private:
    std::unique_ptr<TWebEngine> fWebEngine; // outlives the highlighters attached to it
    std::vector<std::unique_ptr<TCustomHighlighter>> fOwned;
    std::vector<THighlighterInstance> fInstances;
    HighlighterList fList;
    TCustomHighlighter *fPlainText = nullptr;
};

} // namespace tarvel
