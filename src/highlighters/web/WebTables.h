#pragma once
// The web engine's word tables: markup tags, attributes and character
// references with the versions that define them, CSS properties and values,
// ECMAScript keywords, PHP keywords, functions and constants, documentation
// tags and heredoc labels. Built once; every look-up reads the line in place
// and allocates nothing.
#include "highlight/NameTable.h"
#include "highlighters/web/WebScan.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvel::web {

// Version bits of the markup tables: one per HTML and XHTML version (the
// THtmlVersion value), then the three WML versions.
constexpr unsigned HtmlBit(THtmlVersion v) { return 1u << v; }
constexpr unsigned kStrict = 0x09;       // HTML 4.01 and XHTML 1.0 Strict
constexpr unsigned kTransitional = 0x12; // ... Transitional
constexpr unsigned kFrameset = 0x24;     // ... Frameset
constexpr unsigned kLoose = kTransitional | kFrameset;
constexpr unsigned kAllHtml = kStrict | kLoose;
constexpr unsigned kXhtmlOnly = 0x38;
constexpr unsigned kWml = 0x1C0;
// CSS and PHP tables: one bit per version.
constexpr unsigned kCss1 = 1, kCss21 = 2, kCssBoth = 3;
constexpr unsigned kPhp4 = 1, kPhp5 = 2, kPhpBoth = 3;
constexpr unsigned CssBit(TCssVersion v) { return v == scvCss1 ? kCss1 : kCss21; }
constexpr unsigned PhpBit(TPhpVersion v) { return v == spvPhp4 ? kPhp4 : kPhp5; }

struct TWebWord {
    const char *Name;
    unsigned Versions;
};
struct TWebTag {
    const char *Name;
    unsigned Versions;
    bool Empty;
};
// An attribute of the tags named in Tags (space-separated), or of every tag
// but those of kNoCommonAttributes when Tags is empty.
struct TWebAttribute {
    const char *Name;
    unsigned Versions;
    const char *Tags;
};
// What a PHP word is, with the versions that know it.
struct TWebPhpWord {
    const char *Name;
    int Kind;
    unsigned Versions;
};

struct TWebData {
    const TWebTag *Tags;
    std::size_t TagCount;
    const TWebAttribute *Attributes;
    std::size_t AttributeCount;
    const char *const *Entities; // HTML 4.01's, in every version
    std::size_t EntityCount;
    const TWebWord *XhtmlEntities; // those XHTML adds
    std::size_t XhtmlEntityCount;
    const char *NoCommonAttributes;
};
const TWebData &MarkupData();

struct TWebStyleData {
    const TWebWord *Properties;
    std::size_t PropertyCount;
    const TWebWord *Values;
    std::size_t ValueCount;
};
const TWebStyleData &StyleData();

struct TWebScriptData {
    const char *const *EsKeywords;
    std::size_t EsKeywordCount;
    const TWebPhpWord *PhpWords;
    std::size_t PhpWordCount;
    const char *const *DocTags;
    std::size_t DocTagCount;
    const char *const *HeredocLabels; // in the engine's sorted order
    std::size_t HeredocLabelCount;
};
const TWebScriptData &ScriptData();

class TWebTables {
public:
    static const TWebTables &Instance();

    // Tag number from 1, or 0 when the table lacks the name; in XHTML only
    // the lower-case spelling matches.
    int FindTag(TWebName name, bool xhtml) const { return (xhtml ? fTagsExact : fTags).Find(name, 0); }
    bool TagDefined(int tag, THtmlVersion version) const
    {
        return tag > 0 && std::size_t(tag) < fTagInfo.size() && (fTagInfo[std::size_t(tag)] & HtmlBit(version));
    }
    bool TagIsEmpty(int tag) const
    {
        return tag > 0 && std::size_t(tag) < fTagInfo.size() && (fTagInfo[std::size_t(tag)] & kEmptyTag);
    }
    int StyleTag() const { return fStyleTag; }
    int ScriptTag() const { return fScriptTag; }
    // Defined for the tag (any tag when tag is 0) in the version.
    bool AttributeDefined(TWebName name, int tag, THtmlVersion version) const
    {
        if (unsigned(version) >= kVersionBits)
            return false;
        const int group = (IsXhtml(version) ? fAttributesExact : fAttributes).Find(name, -1);
        if (group < 0)
            return false;
        if (tag <= 0)
            return fAttributeVersions[std::size_t(group)] & HtmlBit(version);
        const TTagSet &tags = fAttributeTags[std::size_t(version) * fAttributeVersions.size() + std::size_t(group)];
        return std::size_t(tag) < 64 * tags.size() && (tags[std::size_t(tag) / 64] >> (tag % 64) & 1);
    }
    bool EntityDefined(TWebName name, THtmlVersion version) const;

    // The look-ups made per token are inline.
    bool CssProperty(TWebName name, TCssVersion version) const
    {
        return unsigned(fCssProperties.Find(name, 0)) & CssBit(version);
    }
    bool CssValue(TWebName name, TCssVersion version) const
    {
        return unsigned(fCssValues.Find(name, 0)) & CssBit(version);
    }

    bool EsKeyword(TWebName name) const { return fEsKeywords.Find(name, 0) != 0; }
    // tkPhpKeyword, tkPhpFunction or tkPhpConst, or -1.
    int PhpWord(TWebName name, TPhpVersion version) const
    {
        const int entry = fPhpWords.Find(name, 0);
        if (!(unsigned(entry >> 8) & PhpBit(version)))
            return -1;
        return entry & 0xFF;
    }
    bool DocTag(TWebName name) const;
    // Position in the heredoc label list, or -1.
    int HeredocLabel(TWebName name) const;

private:
    TWebTables();
    using TTagSet = std::array<std::uint64_t, 2>;
    static constexpr unsigned kEmptyTag = 1u << 16;

    // Markup names match in any case in HTML and exactly in XHTML, where
    // the listed (lower-case) spelling is the only one.
    using TShortNames = TNameTable<2>;
    using TLongNames = TNameTable<4>;
    TShortNames fTags{true};
    TShortNames fTagsExact{false};
    TShortNames fAttributes{true}; // name to its group
    TShortNames fAttributesExact{false};
    // Version bits of the markup tables that a version can name.
    static constexpr std::size_t kVersionBits = 9;
    // By name group: the versions with a row for it, and for each version
    // the tags it belongs to, the union of its rows, so a look-up tests
    // one bit.
    std::vector<unsigned> fAttributeVersions;
    std::vector<TTagSet> fAttributeTags; // by version, then by group
    std::vector<unsigned> fTagInfo;            // by tag number: version bits and kEmptyTag
    TShortNames fEntities{false};
    TShortNames fEntitiesNoCase{true};
    TLongNames fCssProperties{true};
    TLongNames fCssValues{true};
    TShortNames fEsKeywords{false};
    // The XML parser's handler setters are PHP's longest names, up to 38 bytes.
    TNameTable<5> fPhpWords{true};
    TShortNames fDocTags{true};
    TShortNames fHeredocLabels{false};
    int fStyleTag = 0;
    int fScriptTag = 0;
};

} // namespace tarvel::web
