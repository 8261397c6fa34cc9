#pragma once
#include "highlight/CharSet.h"
#include "highlight/Colour.h"
#include "highlight/LineTokens.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class TIniFile;
class TCustomHighlighter;

// Common root of the objects that can be the sender of a change notification,
// so listeners can tell an attribute from a highlighter.
class TPersistent {
public:
    virtual ~TPersistent() = default;
};

// Raised for a programming error in building a list (a duplicate name).
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Line state kept per line by the consumers; compared for equality only.
using TLineState = std::intptr_t;

// A line number or index. Texts can hold more lines than an int counts.
using TLineIndex = std::int64_t;

// Font style set as a bit mask of FontStyle values (bold 1, italic 2,
// underline 4, strike-out 8).
using TFontStyles = int;

// Kinds a consumer asks DefaultAttribute for.
enum TDefaultAttributeKind : int {
    dakComment = 0,
    dakIdentifier = 1,
    dakKeyword = 2,
    dakString = 3,
    dakWhitespace = 4,
    dakSymbol = 5,
};

// Bits of Capabilities().
enum THighlighterCapability : int {
    hcUserSettings = 1,
    hcRegistry = 2,
};

// A change callback: a plain function plus the context it was registered
// with, so it can be removed again by the same pair.
using TChangeCallback = void (*)(void *context, TPersistent *sender);

struct TChangeHandler {
    TChangeCallback callback = nullptr;
    void *context = nullptr;
    explicit operator bool() const { return callback != nullptr; }
    bool operator==(const TChangeHandler &) const = default;
};

// The look of one token category of a language.
class THighlighterAttributes : public TPersistent {
public:
    explicit THighlighterAttributes(std::string name);

    const std::string &Name() const { return fName; }

    TColor Background() const { return fBackground; }
    TColor Foreground() const { return fForeground; }
    TFontStyles Style() const { return fStyle; }
    TColor BackgroundDefault() const { return fBackgroundDefault; }
    TColor ForegroundDefault() const { return fForegroundDefault; }
    TFontStyles StyleDefault() const { return fStyleDefault; }

    // Each setter notifies only when the value really changes.
    void SetBackground(TColor value);
    void SetForeground(TColor value);
    void SetStyle(TFontStyles value);

    const TChangeHandler &ChangeHandler() const { return fChangeHandler; }
    void SetChangeHandler(TChangeHandler handler) { fChangeHandler = handler; }
    void NotifyChanged();

    void CopyColorsAndStyle(const THighlighterAttributes &other);
    // Takes the other's name too, unless this attribute already belongs to a
    // highlighter, whose list is keyed by the name.
    void Assign(const THighlighterAttributes &other);
    void RememberDefaults();

    int StyleAsInteger() const { return fStyle & 15; }
    void SetStyleFromInteger(int value);

    // True when the section named like the attribute had any key.
    bool ReadFromSettingsFile(const TIniFile &ini);
    bool WriteToSettingsFile(TIniFile &ini) const;

private:
    friend class TCustomHighlighter;
    std::string fName;
    TColor fBackground = clNone;
    TColor fForeground = clNone;
    TFontStyles fStyle = 0;
    TColor fBackgroundDefault = clNone;
    TColor fForegroundDefault = clNone;
    TFontStyles fStyleDefault = 0;
    TChangeHandler fChangeHandler;
    bool fOwned = false;
};

// Base of every language highlighter.
//
// Token protocol, one line at a time:
//   ResetLineState() for the first line, else SetLineState(state of the line before);
//   StartLine(text, index);                  // scans the first token
//   while (!AtLineEnd()) { TokenStart(); TokenView(); TokenAttribute(); NextToken(); }
//   LineState();                             // store for this line
// The text is read in place and must stay alive and unchanged until the line
// is done. It need not be NUL-terminated: At() yields 0 past its end, and a NUL
// byte inside the line ends the scan there as well.
//
// ScanLine() gives the same tokens for a whole line at once, for consumers
// that paint or export every token: it takes the place of StartLine and the
// loop, and LineState() afterwards is the same.
class TCustomHighlighter : public TPersistent {
public:
    TCustomHighlighter();
    ~TCustomHighlighter() override;
    TCustomHighlighter(const TCustomHighlighter &) = delete;
    TCustomHighlighter &operator=(const TCustomHighlighter &) = delete;

    // Attributes, sorted by name without regard to case.
    virtual int AttributeCount() const;
    virtual THighlighterAttributes *AttributeAt(int index) const;
    virtual THighlighterAttributes *DefaultAttribute(int kind) const = 0;
    // Case-insensitive lookup by name; nullptr when absent.
    THighlighterAttributes *FindAttribute(std::string_view name) const;

    virtual std::string DefaultFilter() const;
    virtual void SetDefaultFilter(const std::string &value);
    virtual bool FilterIsCustom() const;

    virtual TCharSet IdentifierCharacters() const;
    const TCharSet &WordBreakCharacters() const { return fWordBreakChars; }
    virtual void SetWordBreakCharacters(const TCharSet &value);
    static TCharSet DefaultWordBreakCharacters();

    virtual std::string SampleSource() const;
    virtual void SetSampleSource(const std::string &value);

    virtual void ReadExtraSettings(const TIniFile &ini);
    virtual void WriteExtraSettings(TIniFile &ini) const;

    // Instance name, also the base name of its settings file.
    const std::string &Name() const { return fName; }
    void SetName(std::string name) { fName = std::move(name); }
    virtual std::string SettingsName() const;

    virtual std::string HelpFile() const;
    virtual void SetHelpFile(const std::string &value);
    virtual bool KeepsOwnHelpFiles() const;

    virtual int Capabilities() const; // THighlighterCapability bits
    virtual std::string LanguageName() const;

    // Token protocol.
    virtual bool AtLineEnd() const = 0;
    virtual TLineState LineState() const;
    virtual std::string TokenText() const;
    // The current token without copying it; valid while the line is.
    virtual std::string_view TokenView() const;
    virtual THighlighterAttributes *TokenAttribute() const = 0;
    virtual int TokenKind() const = 0;
    // Token kinds run from 0 to TokenKindCount() - 1; KindAttribute gives the
    // look of each (none for the line end and for a kind no scanner
    // produces). 0 and none when the lexer does not tell.
    virtual int TokenKindCount() const;
    virtual THighlighterAttributes *KindAttribute(int kind) const;
    virtual std::size_t TokenStart() const; // byte offset in the line
    virtual bool IsKeyword(std::string_view word) const;
    virtual void NextToken() = 0;
    virtual void StartLine(std::string_view text, TLineIndex index);
    // Replaces the content of tokens (its capacity is reused, so a caller
    // that keeps the array allocates nothing once it has grown).
    virtual void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens);
    // Position of the attribute in AttributeAt(); -1 when it is not there.
    int AttributeIndex(const THighlighterAttributes *attribute) const;
    virtual void SetLineState(TLineState value);
    virtual void ResetLineState();
    void SkipToLineEnd();

    virtual bool ApplyUserSettings(int index);
    virtual void ListUserSettings(std::vector<std::string> &list) const;

    // Change notification.
    void AddChangeListener(TChangeCallback callback, void *context);
    void RemoveChangeListener(TChangeCallback callback, void *context);
    void NotifyChange(TPersistent *sender);

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value);

    // Configuration at creation: notifications are held back between the
    // two, and EndLoading sends one.
    void BeginLoading() { fLoading = true; }
    void EndLoading();
    bool IsLoading() const { return fLoading; }

    // Settings files: true only when every attribute was read or written.
    bool ReadSettingsFile(const std::string &path);
    bool WriteSettingsFile(const std::string &path) const;
    void ReadSettings(const TIniFile &ini, bool *allAttributes = nullptr);
    bool WriteSettings(TIniFile &ini) const;

    virtual void Assign(const TCustomHighlighter &source);

protected:
    // Construction: create attributes, register them in the language's order,
    // then BindAttributes() once.
    THighlighterAttributes *RegisterAttribute(std::unique_ptr<THighlighterAttributes> attribute);
    THighlighterAttributes *AddAttribute(std::string name, TColor foreground = clNone,
                                         TColor background = clNone, TFontStyles style = 0);
    void BindAttributes();

    // Byte at pos, or 0 at and past the end of the line.
    unsigned char At(std::size_t pos) const
    {
        return pos < fLineLen ? static_cast<unsigned char>(fLine[pos]) : 0;
    }
    // Byte before pos, or 0 at the start of the line.
    unsigned char Before(std::size_t pos) const { return pos > 0 ? At(pos - 1) : 0; }
    // Takes a new line: the scan starts at its first byte.
    void BeginLine(std::string_view text, TLineIndex index)
    {
        fLine = text.data() ? text.data() : "";
        fLineLen = text.size();
        fLineIndex = index;
        fRun = 0;
        fTokenPos = 0;
    }
    std::string_view Line() const { return {fLine, fLineLen}; }
    // First position from pos whose byte is not in set, at most the line's
    // end. Scanners keep their loops on a local position like this one: a
    // loop that steps the member fRun stores it back at every byte.
    template <class Set> // TCharSet or TCharTable
    std::size_t SkipWhile(std::size_t pos, const Set &set) const
    {
        while (pos < fLineLen && set.Contains(static_cast<unsigned char>(fLine[pos])))
            ++pos;
        return pos;
    }
    // Bytes of the character at pos (1 for a malformed byte, 0 at the end).
    std::size_t CharLengthAt(std::size_t pos) const { return utf8::SequenceLength(Line(), pos); }

    // Scan state shared by the lexers: the line, its index, the scan
    // position and the start of the current token.
    const char *fLine = "";
    std::size_t fLineLen = 0;
    TLineIndex fLineIndex = 0;
    std::size_t fRun = 0;
    std::size_t fTokenPos = 0;

private:
    static void NotifyThunk(void *context, TPersistent *sender);

    std::vector<std::unique_ptr<THighlighterAttributes>> fAttributes;
    std::vector<TChangeHandler> fListeners;
    TCharSet fWordBreakChars;
    std::string fDefaultFilter;
    std::string fHelpFile;
    std::string fName;
    bool fEnabled = true;
    bool fLoading = false;
};

} // namespace tarvel
