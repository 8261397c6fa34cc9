#include "encoding/CyrillicGuess.h"

#include "base/Utf8.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace tarvel {

namespace {

// The letter-pair table of data/cyrillic-letters.txt, built into the program.
constexpr std::string_view FrequencyTable =
#include "CyrillicFrequencyData.inc"
    ;

constexpr int Boundary = 0;
// Anything a page makes of a byte that prose does not hold: a letter of
// another script, a control, a byte the page leaves undefined.
constexpr int Junk = -1;
// Every pair the prose never showed still gets this share of a count.
constexpr double Smoothing = 0.5;
constexpr double JunkPenalty = -11.5;
// A sign above 0x7F that prose seldom holds (box drawing, mathematics): a
// page that reads letters as such signs is likely wrong, a page that has a
// few of them not.
constexpr int RareSign = -2;
constexpr double RareSignPenalty = -5.0;
// A capital right after a small letter: how a wrong page reads a case.
constexpr double CaseFlipPenalty = -6.0;
// Below this mean the best page does not read as prose in these languages.
constexpr double CyrillicScoreFloor = -4.6;
// How much likelier in all the guess must be than the page in use (a log
// of odds): pages that share most letters differ in a few bytes only.
constexpr double ClearEvidence = 15.0;
// Fewer bytes above 0x7F tell too little.
constexpr std::size_t MinHighBytes = 12;
constexpr double NotWeighed = -std::numeric_limits<double>::infinity();

struct TModel {
    std::u32string Letters;
    int Symbols = 0; // non-letter, the letters, Latin
    std::vector<double> LogP; // Symbols x Symbols: log P(next | first)

    int Latin() const { return Symbols - 1; }
    double Pair(int a, int b) const { return LogP[std::size_t(a) * std::size_t(Symbols) + std::size_t(b)]; }
};

TModel buildModel()
{
    TModel model;
    std::istringstream in{std::string(FrequencyTable)};
    std::string line;
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("letters ", 0) == 0) {
            model.Letters = DecodeUtf8(std::string_view(line).substr(8));
            continue;
        }
        std::istringstream cells(line);
        std::vector<double> row;
        double n = 0;
        while (cells >> n)
            row.push_back(n);
        rows.push_back(std::move(row));
    }
    model.Symbols = int(model.Letters.size()) + 2;
    const auto size = std::size_t(model.Symbols);
    model.LogP.assign(size * size, 0);
    for (std::size_t a = 0; a < size; ++a) {
        double total = 0;
        for (std::size_t b = 0; b < size; ++b)
            total += a < rows.size() && b < rows[a].size() ? rows[a][b] : 0;
        for (std::size_t b = 0; b < size; ++b) {
            const double n = a < rows.size() && b < rows[a].size() ? rows[a][b] : 0;
            model.LogP[a * size + b] = std::log((n + Smoothing) / (total + Smoothing * double(size)));
        }
    }
    return model;
}

const TModel &model()
{
    static const TModel m = buildModel();
    return m;
}

// Signs above 0x7F that Cyrillic prose uses among its letters.
bool isProseSign(char32_t c)
{
    static constexpr char32_t Signs[] = {0x00A0, 0x00AB, 0x00BB, 0x00B0, 0x00A7, 0x00A9, 0x2013, 0x2014, 0x2026,
                                         0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x2116, 0x2022};
    return std::find(std::begin(Signs), std::end(Signs), c) != std::end(Signs);
}

// What one page makes of each byte: its symbol and whether it is a capital.
struct TPageSymbols {
    std::array<int, 256> Symbol{};
    std::array<bool, 256> Capital{};
};

TPageSymbols buildPage(int codePage)
{
    const TModel &m = model();
    TPageSymbols page;
    const int encoding = codePage == cpWindows1251 ? cpWindows : codePage == cpDos866 ? cpDos : codePage;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const std::u32string text = DecodeUtf8(DecodeBytes(std::string_view(&byte, 1), encoding, cpWindows1251));
        const char32_t c = text.size() == 1 ? text[0] : 0;
        int symbol = Boundary;
        if (c >= 0x80 && c < ByteEscapeBase && u_isalpha(UChar32(c))) {
            const auto at = m.Letters.find(char32_t(u_tolower(UChar32(c))));
            symbol = at == std::u32string::npos ? Junk : int(at) + 1;
        } else if (c >= 0x80 && c < ByteEscapeBase && !isProseSign(c)) {
            symbol = RareSign;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            symbol = m.Latin();
        } else if (c == 0 || c >= ByteEscapeBase || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            symbol = Junk;
        }
        page.Symbol[std::size_t(b)] = symbol;
        page.Capital[std::size_t(b)] = c != 0 && u_isupper(UChar32(c));
    }
    return page;
}

const TPageSymbols &pageSymbols(std::size_t index)
{
    static const auto pages = [] {
        std::array<TPageSymbols, std::size(GuessedCyrillicPages)> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = buildPage(GuessedCyrillicPages[i]);
        return all;
    }();
    return pages[index];
}

double scoreAs(const TPageSymbols &page, std::string_view bytes, std::size_t highBytes)
{
    const TModel &m = model();
    double total = 0;
    int prev = Boundary;
    bool prevHigh = false, prevSmallLetter = false;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool high = b >= 0x80;
        const int symbol = page.Symbol[b];
        if (symbol == Junk || symbol == RareSign) {
            if (high)
                total += symbol == Junk ? JunkPenalty : RareSignPenalty;
            prev = Boundary;
            prevHigh = high;
            prevSmallLetter = false;
            continue;
        }
        const bool cyrillic = symbol != Boundary && symbol != m.Latin();
        if ((high || prevHigh) && !(prev == Boundary && symbol == Boundary))
            total += m.Pair(prev, symbol);
        if (prevSmallLetter && cyrillic && page.Capital[b])
            total += CaseFlipPenalty;
        prevSmallLetter = cyrillic && !page.Capital[b];
        prev = symbol;
        prevHigh = high;
    }
    return total / double(highBytes);
}

} // namespace

double TCyrillicGuess::ScoreOf(int codePage) const
{
    for (const TPageScore &p : Pages)
        if (p.CodePage == codePage)
            return p.Score;
    return NotWeighed;
}

TCyrillicGuess GuessCyrillicPage(std::string_view bytes)
{
    TCyrillicGuess guess;
    bytes = bytes.substr(0, std::min(bytes.size(), CyrillicGuessSampleSize));
    for (const char c : bytes)
        guess.HighBytes += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    if (guess.HighBytes == 0)
        return guess;
    for (std::size_t i = 0; i < std::size(GuessedCyrillicPages); ++i) {
        const TPageScore score{GuessedCyrillicPages[i], scoreAs(pageSymbols(i), bytes, guess.HighBytes)};
        guess.Pages.push_back(score);
        if (guess.CodePage == 0 || score.Score > guess.Score) {
            guess.CodePage = score.CodePage;
            guess.Score = score.Score;
        }
    }
    guess.LooksCyrillic = guess.HighBytes >= MinHighBytes && guess.Score >= CyrillicScoreFloor;
    return guess;
}

bool GuessBeatsPage(const TCyrillicGuess &guess, int currentCodePage)
{
    return guess.LooksCyrillic && guess.CodePage != currentCodePage &&
           (guess.Score - guess.ScoreOf(currentCodePage)) * double(guess.HighBytes) >= ClearEvidence;
}

const char *GuessedPageName(int codePage)
{
    switch (codePage) {
    case cpWindows1251: return "Windows-1251";
    case cpKoi8R: return "KOI8-R";
    case cpDos866: return "DOS 866";
    case cpIso8859_5: return "ISO 8859-5";
    case cpMacCyrillic: return "Mac Cyrillic";
    default: return "";
    }
}

} // namespace tarvel
