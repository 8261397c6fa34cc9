#pragma once
// The web engine's word tables: markup tags, attributes and character
// references with the versions that define them, CSS properties and values,
// ECMAScript keywords, PHP keywords, functions and constants, documentation
// tags and heredoc labels. Built once; every look-up reads the line in place
// and allocates nothing.
#include "highlighters/web/WebNameTable.h"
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
    int FindTag(std::string_view name, bool xhtml) const;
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
    bool AttributeDefined(std::string_view name, int tag, THtmlVersion version) const;
    bool EntityDefined(std::string_view name, THtmlVersion version) const;

    bool CssProperty(std::string_view name, TCssVersion version) const;
    bool CssValue(std::string_view name, TCssVersion version) const;

    bool EsKeyword(std::string_view name) const;
    // tkPhpKeyword, tkPhpFunction or tkPhpConst, or -1.
    int PhpWord(std::string_view name, TPhpVersion version) const;
    bool DocTag(std::string_view name) const;
    // Position in the heredoc label list, or -1.
    int HeredocLabel(std::string_view name) const;

private:
    TWebTables();
    struct TGroup {
        std::uint32_t First;
        std::uint32_t Count;
    };
    using TTagSet = std::array<std::uint64_t, 2>;
    struct TAttributeRow {
        TTagSet Tags;
        unsigned Versions;
    };
    static constexpr unsigned kEmptyTag = 1u << 16;

    // Markup names match in any case in HTML and exactly in XHTML, where
    // the listed (lower-case) spelling is the only one.
    using TShortNames = TWebNameTable<2>;
    using TLongNames = TWebNameTable<4>;
    TShortNames fTags{true};
    TShortNames fTagsExact{false};
    TShortNames fAttributes{true}; // name to its group
    TShortNames fAttributesExact{false};
    std::vector<TGroup> fAttributeGroups;
    std::vector<std::uint32_t> fAttributeRows; // row indexes, grouped by name
    std::vector<TAttributeRow> fAttributeTags; // by row
    std::vector<unsigned> fTagInfo;            // by tag number: version bits and kEmptyTag
    TShortNames fEntities{false};
    TShortNames fEntitiesNoCase{true};
    TLongNames fCssProperties{true};
    TLongNames fCssValues{true};
    TShortNames fEsKeywords{false};
    TLongNames fPhpWords{true};
    TShortNames fDocTags{true};
    TShortNames fHeredocLabels{false};
    int fStyleTag = 0;
    int fScriptTag = 0;
};

} // namespace tarvel::web
