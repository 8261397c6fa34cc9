/*
 * Implements the lexer that the Ruby and Tcl/Tk highlighters share, plus their two subclasses.
 * Construct registers attributes and binds kinds. SetFirstList and SetSecondKeyWords normalise a
 * list and call RebuildWords, which refills fWords, the fShapes filter for words over eight bytes,
 * and an open-addressed hash of short words keyed by ShortKey. The header's inline WordProc probes
 * that hash and falls back to OtherWordKind for long words or for words near the line end. Each
 * subclass supplies a dispatch table for the bytes that the one-byte table leaves open.
 */
#include "highlighters/HighlighterRuby.h"

#include "base/AsciiText.h"
#include "highlight/Scanners.h"
#include "highlighters/NamedColours.h"

#include <algorithm>

namespace tarvel {

namespace {

// Bytes a number may continue with after its first digit; it holds no sign and no 'x'.
const TCharSet kNumberChars = TCharSet::FromPattern("0-9Ee.");
// Table form of the word bytes, which RebuildWords uses to drop entries that no scan could
// produce.
constexpr TCharTable kWordChars(TCharSet::FromPattern("0-9A-Z_a-z"));
// A sparse table: a word that is no keyword, the usual case, meets an empty
// slot at once.
constexpr std::size_t kMinShortSlots = 16;
// Slots stay at least four times the entry count. With Ruby's 43 words and an empty second list,
// 172 is needed, so 16 doubles to 256.
constexpr std::size_t kShortLoad = 4;

// Entries are compared with words made of ASCII letters, digits and '_', so
// only ASCII letters are upper-cased: a list entry never turns into some
// other word through a wider case mapping.
std::vector<std::string> UpperSortedWords(std::vector<std::string> words)
{
    // Example: {"end", "END", "if"} becomes {"END", "IF"}; sorting first lets unique drop every
    // duplicate, and an empty entry is kept.
    for (std::string &w : words)
        for (char &c : w)
            c = static_cast<char>(ascii::ToUpper(static_cast<unsigned char>(c)));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::vector<std::string> SplitCommaList(std::string_view list)
{
    std::vector<std::string> words;
    // Every comma splits, and the loop runs while start <= size so the piece after the last comma
    // is kept. "A,B" gives A and then B, where find fails and min picks 3; "" and "A," each yield
    // an empty entry.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        words.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

} // namespace

template <class Derived>
void TRubyTclLexer<Derived>::Construct(const typename TLexer<Derived>::TDispatch &dispatch, const TLooks &looks)
{
    // Every attribute gets clNone as its background.
    const auto add = [this](const char *name, TLook look) {
        return this->AddAttribute(name, look.Foreground, clNone, look.Style);
    };
    CommentAttri = add("Comment", looks.Comment);
    IdentifierAttri = add("Identifier", {});
    KeyAttri = add("Reserved Word", looks.Key);
    SecondKeyAttri = add("Second Reserved Word", looks.SecondKey);
    NumberAttri = add("Number", looks.Number);
    SpaceAttri = add("Space", {});
    StringAttri = add("String", looks.String);
    SymbolAttri = add("Symbol", looks.Symbol);
    this->BindAttributes();
    this->BindKinds({{tkComment, "Comment"}, {tkIdentifier, "Identifier"}, {tkKey, "Reserved Word"},
                     {tkNumber, "Number"}, {tkSecondKey, "Second Reserved Word"}, {tkSpace, "Space"},
                     {tkString, "String"}, {tkSymbol, "Symbol"}, {tkUnknown, "Symbol"}});
    this->BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                        {dakString, "String"}, {dakWhitespace, "Space"}});
    // Tcl/Tk passes true here and Ruby false.
    if (looks.SymbolIsDefault)
        this->BindDefaults({{dakSymbol, "Symbol"}});
    this->UseDispatch(dispatch);
    this->fRange = kInitialState;
    this->SetDefaultFilter(Derived::kBuiltInFilter);
}

template <class Derived>
bool TRubyTclLexer<Derived>::FilterIsCustom() const
{
    return this->DefaultFilter() != Derived::kBuiltInFilter;
}

template <class Derived>
void TRubyTclLexer<Derived>::SetFirstList(std::vector<std::string> words)
{
    // Unlike SetSecondKeyWords this sends no change notice; Tcl/Tk's SetKeyWords adds one, and the
    // constructors call this directly.
    fFirstList = UpperSortedWords(std::move(words));
    RebuildWords();
}

template <class Derived>
void TRubyTclLexer<Derived>::SetSecondKeyWords(std::vector<std::string> words)
{
    fSecondKeyWords = UpperSortedWords(std::move(words));
    RebuildWords();
    this->NotifyChange(nullptr);
}

template <class Derived>
void TRubyTclLexer<Derived>::RebuildWords()
{
    // Add() refuses the empty entry, which matches no word.
    fWords.Clear();
    fShapes.Clear();
    // The first list goes in before the second, which is how a word in both lists keeps tkKey.
    for (const std::string &w : fFirstList)
        fWords.Add(w, tkKey);
    for (const std::string &w : fSecondKeyWords)
        fWords.Add(w, tkSecondKey);
    const std::vector<std::string_view> words = fWords.Words();
    // A power of two, so fShortMask = slots - 1 turns the wrap-around into a mask.
    std::size_t slots = kMinShortSlots;
    while (slots < words.size() * kShortLoad)
        slots *= 2;
    // Reassigning resets every key to 0, the empty mark, which drops the words of the previous
    // lists.
    fShortWords.assign(slots, TShortWord{});
    fShortMask = slots - 1;
    fNoShortWords = true;
    for (std::string_view w : words) {
        // A word over eight bytes cannot fit one key, so it only feeds the shape filter that
        // OtherWordKind uses.
        if (w.size() > kShortWord) {
            fShapes.Add(w, true);
            continue;
        }
        // An entry with any other byte can never equal a scanned word.
        const bool allWordChars = std::all_of(w.begin(), w.end(), [](char c) {
            return kWordChars.Contains(static_cast<unsigned char>(c));
        });
        if (!allWordChars)
            continue;
        const std::uint64_t key = ShortKey(w);
        std::size_t i = ShortSlot(key);
        // Linear probing always finds a free slot, as at most a quarter of the slots are taken. A
        // stored key is never 0, because a non-empty word sets bit 0x20 in its first byte.
        while (fShortWords[i].Key != 0)
            i = (i + 1) & fShortMask;
        // The kind comes from fWords, so the short table agrees with the long-word lookup on which
        // list won.
        fShortWords[i] = {key, fWords.Find(w, tkIdentifier)};
        fNoShortWords = false;
    }
}

template <class Derived>
std::uint64_t TRubyTclLexer<Derived>::ShortKey(std::string_view word)
{
    std::uint64_t key = 0;
    // Byte i lands in bits 8i to 8i+7, matching a little-endian load of the word. "if" and "IF"
    // both give 0x6669, and '_' becomes 0x7F, which no other word byte produces.
    for (std::size_t i = 0; i < word.size(); ++i)
        key |= std::uint64_t(static_cast<unsigned char>(word[i]) | 0x20u) << (8 * i);
    return key;
}

template <class Derived>
int TRubyTclLexer<Derived>::OtherWordKind(std::size_t start, std::size_t end) const
{
    // Reached for words over eight bytes, for short words too near the line end for an eight-byte
    // load, and on big-endian machines.
    const std::string_view line = this->Line();
    const std::string_view word = line.substr(start, end - start);
    if (word.size() <= kShortWord)
        return ShortWordKind(ShortKey(word));
    // fShapes rules out most long non-keywords before the table lookup.
    return fShapes.Possible(line, start, end) ? fWords.FindIn(line, start, end, tkIdentifier)
                                              : tkIdentifier;
}

template <class Derived>
bool TRubyTclLexer<Derived>::IsKeyword(std::string_view word) const
{
    return fWords.Contains(word);
}

template <class Derived>
THighlighterAttributes *TRubyTclLexer<Derived>::KindAttribute(int kind) const
{
    // Returns nullptr while the kind's list holds no non-empty entry; with Ruby's default empty
    // second list, SecondKeyAttri is hidden.
    if (kind == tkKey || kind == tkSecondKey) {
        const auto &list = kind == tkKey ? fFirstList : fSecondKeyWords;
        const bool canMatch = std::any_of(list.begin(), list.end(), [](const std::string &w) { return !w.empty(); });
        if (!canMatch)
            return nullptr;
    }
    return TLexer<Derived>::KindAttribute(kind);
}

template <class Derived>
void TRubyTclLexer<Derived>::SymbolProc()
{
    this->fTokenKind = tkSymbol;
    ++this->fRun;
}

template <class Derived>
void TRubyTclLexer<Derived>::NumberProc()
{
    this->fTokenKind = tkNumber;
    this->fRun = lex::ScanNumberRun(this->Line(), this->fRun + 1, kNumberChars, true);
}

template <class Derived>
void TRubyTclLexer<Derived>::LineCommentProc()
{
    this->fTokenKind = tkComment;
    // Runs to the line break; no line state is set, so the comment never continues onto the next
    // line.
    this->fRun = lex::ToLineBreak(this->Line(), this->fRun + 1);
}

template <class Derived>
void TRubyTclLexer<Derived>::ApostropheProc()
{
    this->fTokenKind = tkString;
    // No escapes: the Ruby text 'it\'s' closes at its second apostrophe.
    this->fRun = lex::ScanQuoted(this->Line(), this->fRun, '\'', lex::TEscape::None, true).End;
}

// The template members are defined in this file rather than in the header, so both instances are
// built here.
template class TRubyTclLexer<TRubyHighlighter>;
template class TRubyTclLexer<TTclTkHighlighter>;

// Ruby

TRubyHighlighter::TDispatch TRubyHighlighter::BuildDispatch()
{
    TDispatch d;
    // The quote, the apostrophe and '#' reach this table because kOneByteKinds marks them as
    // scanned; digits reach it because they are not word starts.
    d.Set<&TRubyHighlighter::QuoteProc>('"')
        .Set<&TRubyHighlighter::ApostropheProc>('\'')
        .Set<&TRubyHighlighter::LineCommentProc>('#')
        .Set<&TRubyHighlighter::NumberProc>(kDigits);
    // Words, symbols and the unknown printable bytes never reach it.
    return d;
}

TRubyHighlighter::TRubyHighlighter()
{
    using namespace colours;
    static const TDispatch dispatch = BuildDispatch();
    // Looks in order: comment maroon, reserved word blue, second reserved word default, number
    // green, string purple, symbol blue; the symbol attribute is not the default for symbols.
    Construct(dispatch, {{Maroon}, {Blue}, {}, {Green}, {Purple}, {Blue}, false});
    SetFirstList(SplitCommaList(kReservedWords));
}

std::string TRubyHighlighter::SampleSource() const
{
    return "# Factorial\r\n"
           "def fact(n)\r\n"
           "  if n == 0\r\n"
           "    1\r\n"
           "  else\r\n"
           "    n * fact(n-1)\r\n"
           "  end\r\n"
           "end\r\n"
           "print fact(ARGV[0].to_i), \"\\n\"";
}

void TRubyHighlighter::QuoteProc()
{
    fTokenKind = tkString;
    // With no escapes, the sample's "\n" is a four-byte string closed by its second quote.
    fRun = lex::ScanQuoted(Line(), fRun, '"', lex::TEscape::None, true).End;
}

// Tcl/Tk

TTclTkHighlighter::TDispatch TTclTkHighlighter::BuildDispatch()
{
    TDispatch d;
    // '#' and '/' share one scanner, which picks between a comment and a symbol.
    d.Set<&TTclTkHighlighter::QuoteProc>('"')
        .Set<&TTclTkHighlighter::CommentOrSymbolProc>("#/")
        .Set<&TTclTkHighlighter::NumberProc>(kDigits);
    // Words, symbols and the unknown printable bytes never reach it.
    return d;
}

TTclTkHighlighter::TTclTkHighlighter()
{
    static const TDispatch dispatch = BuildDispatch();
    // Comments are italic and both reserved-word kinds bold, with no colours; the symbol attribute
    // is the default for symbols.
    Construct(dispatch, {{clNone, fsItalic}, {clNone, fsBold}, {clNone, fsBold}, {}, {}, {}, true});
    SetFirstList(SplitCommaList(kDefaultKeyWords));
}

void TTclTkHighlighter::SetKeyWords(std::vector<std::string> words)
{
    SetFirstList(std::move(words));
    // Unlike SetFirstList on its own, this tells listeners that the highlighting changed.
    NotifyChange(nullptr);
}

std::string TTclTkHighlighter::SampleSource() const
{
    return "#!/usr/local/tclsh8.0\r\n"
           "if {$argc < 2} {\r\n"
           "\tputs stderr \"Usage: $argv0 parameter\"\r\n"
           "\texit 1\r\n"
           "}";
}

void TTclTkHighlighter::QuoteProc()
{
    fTokenKind = tkString;
    // Unlike Ruby's QuoteProc, this passes TEscape::QuoteAfterBackslash.
    fRun = lex::ScanQuoted(Line(), fRun, '"', lex::TEscape::QuoteAfterBackslash, true).End;
}

void TTclTkHighlighter::CommentOrSymbolProc()
{
    if (At(fRun + 1) == '*')
        SymbolProc();
    else
        LineCommentProc();
}

} // namespace tarvel
