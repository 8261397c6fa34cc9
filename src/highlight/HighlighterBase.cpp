/*
 * Implements the attribute objects, which hold one token category's colours and style and report
 * their changes, and the highlighter base that owns them in a list sorted by name. Attribute
 * setters call a single change handler, which BindAttributes points at the owning highlighter, so
 * an attribute edit reaches NotifyChange and from there every registered listener, unless loading
 * is in progress. Settings go to and from an INI file: a General section holds the filter and the
 * help file, and each attribute has a section named after it. The base also supplies neutral
 * defaults for the optional virtuals and a ScanLine that drives the token protocol to fill a token
 * array.
 */
#include "highlight/HighlighterBase.h"

#include "base/AsciiText.h"
#include "settings/IniFile.h"

#include <algorithm>
#include <typeinfo>

namespace tarvel {

namespace {

// Section and key names of the settings file; kAllFilesFilter is the filter ReadSettings falls
// back to when General has no Filter key.
const char kSectionGeneral[] = "General";
const char kKeyFilter[] = "Filter";
const char kKeyHelpFile[] = "HelpFile";
const char kKeyBackground[] = "Background";
const char kKeyForeground[] = "Foreground";
const char kKeyStyle[] = "Style";
const char kAllFilesFilter[] = "All Files (*.*)|*.*";

} // namespace

// ---------------------------------------------------------------------------
// THighlighterAttributes

THighlighterAttributes::THighlighterAttributes(std::string name) : fName(std::move(name)) {}

void THighlighterAttributes::SetBackground(TColor value)
{
    if (fBackground != value) {
        fBackground = value;
        NotifyChanged();
    }
}

void THighlighterAttributes::SetForeground(TColor value)
{
    if (fForeground != value) {
        fForeground = value;
        NotifyChanged();
    }
}

void THighlighterAttributes::SetStyle(TFontStyles value)
{
    if (fStyle != value) {
        fStyle = value;
        NotifyChanged();
    }
}

// Before BindAttributes installs a handler this does nothing, so values set while a highlighter is
// being built send no notifications.
void THighlighterAttributes::NotifyChanged()
{
    if (fChangeHandler)
        fChangeHandler.callback(fChangeHandler.context, this);
}

// Copies all three values and then notifies at most once, where calling the three setters could
// send up to three notifications.
void THighlighterAttributes::CopyColorsAndStyle(const THighlighterAttributes &other)
{
    const bool changed = fBackground != other.fBackground || fForeground != other.fForeground
        || fStyle != other.fStyle;
    fBackground = other.fBackground;
    fForeground = other.fForeground;
    fStyle = other.fStyle;
    if (changed)
        NotifyChanged();
}

void THighlighterAttributes::Assign(const THighlighterAttributes &other)
{
    // fOwned is set by RegisterAttribute; renaming an owned attribute would break the
    // highlighter's sorted order and name lookups.
    if (!fOwned)
        fName = other.fName;
    CopyColorsAndStyle(other);
}

// Called from BindAttributes, so the defaults are the values given at construction.
void THighlighterAttributes::RememberDefaults()
{
    fBackgroundDefault = fBackground;
    fForegroundDefault = fForeground;
    fStyleDefault = fStyle;
}

void THighlighterAttributes::SetStyleFromInteger(int value)
{
    // One set operation per flag, as the stored form is applied bit by bit.
    SetStyle(value & fsBold ? fsBold : 0);
    if (value & fsItalic)
        SetStyle(fStyle | fsItalic);
    if (value & fsUnderline)
        SetStyle(fStyle | fsUnderline);
    if (value & fsStrikeOut)
        SetStyle(fStyle | fsStrikeOut);
}

bool THighlighterAttributes::ReadFromSettingsFile(const TIniFile &ini)
{
    // An empty or absent section returns false and leaves every value as it was.
    const std::vector<std::string> keys = ini.ReadSection(fName);
    if (keys.empty())
        return false;
    const auto has = [&keys](std::string_view key) {
        return std::any_of(keys.begin(), keys.end(),
                           [key](const std::string &k) { return TIniFile::SameName(k, key); });
    };
    // Only keys the section has are read; the current value is the fallback, so a missing key
    // keeps it.
    if (has(kKeyBackground))
        SetBackground(ini.ReadInteger(fName, kKeyBackground, fBackground));
    if (has(kKeyForeground))
        SetForeground(ini.ReadInteger(fName, kKeyForeground, fForeground));
    if (has(kKeyStyle))
        SetStyleFromInteger(ini.ReadInteger(fName, kKeyStyle, StyleAsInteger()));
    return true;
}

// Writes all three keys even when they still hold their defaults; it never reports failure.
bool THighlighterAttributes::WriteToSettingsFile(TIniFile &ini) const
{
    ini.WriteInteger(fName, kKeyBackground, fBackground);
    ini.WriteInteger(fName, kKeyForeground, fForeground);
    ini.WriteInteger(fName, kKeyStyle, StyleAsInteger());
    return true;
}

// ---------------------------------------------------------------------------
// TCustomHighlighter

TCustomHighlighter::TCustomHighlighter() : fWordBreakChars(DefaultWordBreakCharacters()) {}

TCustomHighlighter::~TCustomHighlighter() = default;

// Punctuation only; space and control characters are not in the set.
TCharSet TCustomHighlighter::DefaultWordBreakCharacters()
{
    TCharSet s;
    s.AddChars("!\"'()*+,-./:;=?[\\]^{|}");
    return s;
}

int TCustomHighlighter::AttributeCount() const
{
    return static_cast<int>(fAttributes.size());
}

THighlighterAttributes *TCustomHighlighter::AttributeAt(int index) const
{
    // An out-of-range index yields nullptr instead of failing.
    if (index < 0 || index >= static_cast<int>(fAttributes.size()))
        return nullptr;
    return fAttributes[static_cast<std::size_t>(index)].get();
}

// Goes through the virtual AttributeAt, so a subclass that overrides the list is searched as well.
THighlighterAttributes *TCustomHighlighter::FindAttribute(std::string_view name) const
{
    for (int i = 0, n = AttributeCount(); i < n; ++i) {
        THighlighterAttributes *a = AttributeAt(i);
        if (a && ascii::CompareNoCase(a->Name(), name) == 0)
            return a;
    }
    return nullptr;
}

THighlighterAttributes *TCustomHighlighter::RegisterAttribute(std::unique_ptr<THighlighterAttributes> attribute)
{
    // Binary search on the case-insensitive order keeps fAttributes sorted. Example: registering
    // "String" and then "comment" gives the order comment, String.
    const auto pos = std::lower_bound(fAttributes.begin(), fAttributes.end(), attribute->Name(),
                                      [](const std::unique_ptr<THighlighterAttributes> &a, const std::string &name) {
                                          return ascii::CompareNoCase(a->Name(), name) < 0;
                                      });
    // Throws before the list takes ownership, so the rejected attribute is destroyed along with
    // its unique_ptr.
    if (pos != fAttributes.end() && ascii::CompareNoCase((*pos)->Name(), attribute->Name()) == 0)
        throw EListError("String list does not allow duplicates");
    attribute->fOwned = true;
    return fAttributes.insert(pos, std::move(attribute))->get();
}

THighlighterAttributes *TCustomHighlighter::AddAttribute(std::string name, TColor foreground, TColor background,
                                                         TFontStyles style)
{
    auto attribute = std::make_unique<THighlighterAttributes>(std::move(name));
    // These setters run before BindAttributes, so they do not notify.
    attribute->SetForeground(foreground);
    attribute->SetBackground(background);
    attribute->SetStyle(style);
    return RegisterAttribute(std::move(attribute));
}

void TCustomHighlighter::BindAttributes()
{
    // Walks fAttributes directly rather than the virtual AttributeAt. Each attribute's changes
    // reach NotifyChange with that attribute as the sender. A second call would take the current
    // values as the new defaults.
    for (auto &a : fAttributes) {
        a->SetChangeHandler(TChangeHandler{&TCustomHighlighter::NotifyThunk, this});
        a->RememberDefaults();
    }
}

void TCustomHighlighter::NotifyThunk(void *context, TPersistent *sender)
{
    static_cast<TCustomHighlighter *>(context)->NotifyChange(sender);
}

std::string TCustomHighlighter::DefaultFilter() const { return fDefaultFilter; }
void TCustomHighlighter::SetDefaultFilter(const std::string &value) { fDefaultFilter = value; }
bool TCustomHighlighter::FilterIsCustom() const { return true; }

// Bytes 33 to 255: everything except space and control characters.
TCharSet TCustomHighlighter::IdentifierCharacters() const { return TCharSet::Range('!', 255); }
void TCustomHighlighter::SetWordBreakCharacters(const TCharSet &value) { fWordBreakChars = value; }

std::string TCustomHighlighter::SampleSource() const { return {}; }
void TCustomHighlighter::SetSampleSource(const std::string &) {}

void TCustomHighlighter::ReadExtraSettings(const TIniFile &) {}
void TCustomHighlighter::WriteExtraSettings(TIniFile &) const {}

std::string TCustomHighlighter::SettingsName() const { return fName; }
std::string TCustomHighlighter::HelpFile() const { return fHelpFile; }
void TCustomHighlighter::SetHelpFile(const std::string &value) { fHelpFile = value; }
bool TCustomHighlighter::KeepsOwnHelpFiles() const { return false; }

int TCustomHighlighter::Capabilities() const { return hcRegistry; }
std::string TCustomHighlighter::LanguageName() const { return "<Unknown>"; }

TLineState TCustomHighlighter::LineState() const { return 0; }
int TCustomHighlighter::TokenKindCount() const { return 0; }
THighlighterAttributes *TCustomHighlighter::KindAttribute(int) const { return nullptr; }

std::string_view TCustomHighlighter::TokenView() const
{
    // Both ends are clamped to the line, so a position past the end gives an empty view. Example:
    // fTokenPos 5, fRun 3 and length 10 give start 3, end 3 and an empty view.
    const std::size_t end = std::min(fRun, fLineLen);
    const std::size_t start = std::min(fTokenPos, end);
    return {fLine + start, end - start};
}

std::string TCustomHighlighter::TokenText() const { return std::string(TokenView()); }
std::size_t TCustomHighlighter::TokenStart() const { return fTokenPos; }
bool TCustomHighlighter::IsKeyword(std::string_view) const { return false; }

void TCustomHighlighter::StartLine(std::string_view text, TLineIndex index)
{
    // The line state has to be set first; NextToken then leaves the first token current.
    BeginLine(text, index);
    NextToken();
}

int TCustomHighlighter::AttributeIndex(const THighlighterAttributes *attribute) const
{
    if (!attribute)
        return -1;
    // A linear search, which is why ScanLine caches the last result.
    for (int i = 0, n = AttributeCount(); i < n; ++i)
        if (AttributeAt(i) == attribute)
            return i;
    return -1;
}

void TCustomHighlighter::ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens)
{
    // The lexer kit does this without a virtual call per token; this is for
    // a highlighter that only has the token protocol.
    tokens.clear();
    StartLine(text, index);
    // AttributeIndex runs only when the attribute differs from the one on the token before.
    const THighlighterAttributes *lastAttribute = nullptr;
    int lastIndex = -1;
    // Every token but the line end covers a byte: a lexer that stalls must
    // not hang its caller.
    std::size_t budget = text.size() + 1;
    while (!AtLineEnd() && budget-- > 0) {
        const THighlighterAttributes *attribute = TokenAttribute();
        if (attribute != lastAttribute) {
            lastAttribute = attribute;
            lastIndex = AttributeIndex(attribute);
        }
        // The length is taken from the clamped view, so no token reaches past the line's end.
        tokens.push_back({TokenStart(), TokenView().size(), lastIndex});
        NextToken();
    }
}

void TCustomHighlighter::SetLineState(TLineState) {}
void TCustomHighlighter::ResetLineState() {}

void TCustomHighlighter::SkipToLineEnd()
{
    // Runs NextToken until the line end, with no token budget, so LineState afterwards covers the
    // whole line.
    while (!AtLineEnd())
        NextToken();
}

bool TCustomHighlighter::ApplyUserSettings(int) { return false; }
void TCustomHighlighter::ListUserSettings(std::vector<std::string> &list) const { list.clear(); }

void TCustomHighlighter::AddChangeListener(TChangeCallback callback, void *context)
{
    // A null callback is ignored, and a pair that is already registered is not added again.
    if (!callback)
        return;
    const TChangeHandler h{callback, context};
    if (std::find(fListeners.begin(), fListeners.end(), h) == fListeners.end())
        fListeners.push_back(h);
}

void TCustomHighlighter::RemoveChangeListener(TChangeCallback callback, void *context)
{
    const TChangeHandler h{callback, context};
    // Removes every matching entry; a pair that is not registered is a no-op.
    fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), h), fListeners.end());
}

void TCustomHighlighter::NotifyChange(TPersistent *sender)
{
    // Notifications during loading are dropped, not queued; EndLoading sends one in their place.
    if (fLoading)
        return;
    // A listener may unsubscribe (or subscribe another) while being told.
    const std::vector<TChangeHandler> listeners = fListeners;
    // A listener added during this round is not in the copy and is told from the next change on;
    // one removed during the round is skipped by the check.
    for (const TChangeHandler &h : listeners)
        if (std::find(fListeners.begin(), fListeners.end(), h) != fListeners.end())
            h.callback(h.context, sender);
}

void TCustomHighlighter::SetEnabled(bool value)
{
    if (fEnabled != value) {
        fEnabled = value;
        // The null sender marks a change of the highlighter itself rather than of an attribute.
        NotifyChange(nullptr);
    }
}

// A single flag, not a count: one EndLoading ends loading and always sends a notification, even
// when nothing changed.
void TCustomHighlighter::EndLoading()
{
    fLoading = false;
    NotifyChange(nullptr);
}

void TCustomHighlighter::ReadSettings(const TIniFile &ini, bool *allAttributes)
{
    // A missing Filter key resets the filter to "all files".
    SetDefaultFilter(ini.ReadString(kSectionGeneral, kKeyFilter, kAllFilesFilter));
    if (!KeepsOwnHelpFiles())
        SetHelpFile(ini.ReadString(kSectionGeneral, kKeyHelpFile, ""));
    ReadExtraSettings(ini);
    bool all = true;
    // The read comes before the && so every attribute is read even after one has failed;
    // short-circuiting would skip the rest.
    for (int i = 0, n = AttributeCount(); i < n; ++i)
        if (THighlighterAttributes *a = AttributeAt(i))
            all = a->ReadFromSettingsFile(ini) && all;
    if (allAttributes)
        *allAttributes = all;
}

// Values read before a missing attribute section stay applied even when this returns false.
bool TCustomHighlighter::ReadSettingsFile(const std::string &path)
{
    TIniFile ini;
    // An unreadable file must not reset the filter to "all files".
    if (!ini.Load(path))
        return false;
    bool all = false;
    ReadSettings(ini, &all);
    return all;
}

bool TCustomHighlighter::WriteSettings(TIniFile &ini) const
{
    ini.WriteString(kSectionGeneral, kKeyFilter, DefaultFilter());
    if (!KeepsOwnHelpFiles())
        ini.WriteString(kSectionGeneral, kKeyHelpFile, HelpFile());
    WriteExtraSettings(ini);
    // As in ReadSettings, every attribute is written regardless of an earlier result.
    bool all = true;
    for (int i = 0, n = AttributeCount(); i < n; ++i)
        if (const THighlighterAttributes *a = AttributeAt(i))
            all = a->WriteToSettingsFile(ini) && all;
    return all;
}

bool TCustomHighlighter::WriteSettingsFile(const std::string &path) const
{
    TIniFile ini(path); // keeps whatever else the file holds
    const bool all = WriteSettings(ini);
    // UpdateFile runs first, so the file is saved even when an attribute reported failure.
    return ini.UpdateFile() && all;
}

void TCustomHighlighter::Assign(const TCustomHighlighter &source)
{
    // Self-assignment is a no-op.
    if (&source == this)
        return;
    for (int i = 0, n = AttributeCount(); i < n; ++i) {
        THighlighterAttributes *own = AttributeAt(i);
        if (!own)
            continue;
        for (int j = 0, m = source.AttributeCount(); j < m; ++j) {
            const THighlighterAttributes *theirs = source.AttributeAt(j);
            // Names are matched exactly, with case, unlike FindAttribute; an attribute with no
            // match in the source keeps its values. Owned attributes keep their own names.
            if (theirs && theirs->Name() == own->Name()) {
                own->Assign(*theirs);
                break;
            }
        }
    }
    // The sample source is copied only between highlighters of the same dynamic type.
    if (typeid(source) == typeid(*this))
        SetSampleSource(source.SampleSource());
    SetWordBreakCharacters(source.WordBreakCharacters());
    SetDefaultFilter(source.DefaultFilter());
    SetHelpFile(source.HelpFile());
    // Each setter may notify; SetEnabled does so only when the value changes.
    SetEnabled(source.Enabled());
}

} // namespace tarvel
