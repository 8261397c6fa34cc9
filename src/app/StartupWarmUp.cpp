#include "app/StartupWarmUp.h"

#include "highlighters/HighlighterCatalogue.h"

#include <fontconfig/fontconfig.h>

#include <cassert>

namespace {
TStartupWarmUp *running = nullptr;
}

TStartupWarmUp::TStartupWarmUp()
{
    assert(!running);
    running = this;
    catalogue_ = std::async(std::launch::async, [] {
        // Reading the font configuration and its caches takes milliseconds;
        // the first text the window lays out would wait for it otherwise.
        // Loaded once per process, shared with the toolkit.
        FcInit();
        return std::make_unique<tarvel::THighlighterCatalogue>();
    });
}

TStartupWarmUp::~TStartupWarmUp()
{
    if (catalogue_.valid())
        catalogue_.wait();
    running = nullptr;
}

std::unique_ptr<tarvel::THighlighterCatalogue> TakeHighlighterCatalogue()
{
    if (running && running->catalogue_.valid()) {
        try {
            return running->catalogue_.get();
        } catch (...) {
            // Built again below, where a fault shows as it would without
            // the warm-up.
        }
    }
    return std::make_unique<tarvel::THighlighterCatalogue>();
}
