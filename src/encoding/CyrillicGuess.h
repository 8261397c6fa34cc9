#pragma once
// Which Cyrillic code page a single-byte text is in, judged by how well its
// letters and letter pairs fit Russian, Ukrainian and Belarusian prose. It
// stands beside the detection on load and changes nothing there: the editor
// only offers to reread a document in the page found.

#include <string_view>
#include <vector>

namespace tarvel {

// The pages weighed, in the order that wins a tie.
constexpr int cpWindows1251 = 1251;
constexpr int cpDos866 = 866;
constexpr int GuessedCyrillicPages[] = {cpWindows1251, 20866 /*KOI8-R*/, cpDos866, 28595 /*ISO 8859-5*/,
                                        10007 /*Mac Cyrillic*/};

// A guess looks at no more than this much of a file.
constexpr std::size_t CyrillicGuessSampleSize = 64 * 1024;

struct TPageScore {
    int CodePage = 0;
    // Mean log-likelihood per byte above 0x7F (higher is better; 0 is the
    // best possible). Meaningless when the text has no such byte.
    double Score = 0;
};

struct TCyrillicGuess {
    int CodePage = 0;     // the best page; 0 when the text has no byte above 0x7F
    double Score = 0;
    std::size_t HighBytes = 0; // bytes above 0x7F looked at
    std::vector<TPageScore> Pages; // every page weighed, in GuessedCyrillicPages order
    // Whether the best page reads as real Cyrillic prose at all.
    bool LooksCyrillic = false;
    // The score of a page; a very low one for a page not weighed.
    double ScoreOf(int codePage) const;
};

TCyrillicGuess GuessCyrillicPage(std::string_view bytes);

// Whether the guess is clearly better than the page the text is read in now
// (a page not weighed, such as Windows-1252, is beaten by any page that
// reads as Cyrillic prose).
bool GuessBeatsPage(const TCyrillicGuess &guess, int currentCodePage);

// "Windows-1251", "KOI8-R", "DOS 866", "ISO 8859-5", "Mac Cyrillic".
const char *GuessedPageName(int codePage);

} // namespace tarvel
