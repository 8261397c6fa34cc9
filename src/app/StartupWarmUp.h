#pragma once
// Work the first window waits for that needs neither the window's thread nor
// Qt: it runs on another core while the application connects to the display.

#include <future>
#include <memory>

namespace tarvel {
class THighlighterCatalogue;
}

class TStartupWarmUp {
public:
    // Starts the work; there is one at a time.
    TStartupWarmUp();
    // Waits for the work if it still runs.
    ~TStartupWarmUp();
    TStartupWarmUp(const TStartupWarmUp &) = delete;
    TStartupWarmUp &operator=(const TStartupWarmUp &) = delete;

private:
    friend std::unique_ptr<tarvel::THighlighterCatalogue> TakeHighlighterCatalogue();
    std::future<std::unique_ptr<tarvel::THighlighterCatalogue>> catalogue_;
};

// The catalogue the warm-up built, the first time it is asked for; a new one
// otherwise (no warm-up running, or a second catalogue).
std::unique_ptr<tarvel::THighlighterCatalogue> TakeHighlighterCatalogue();
