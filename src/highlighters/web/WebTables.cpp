/*
 * Builds the shared lookup tables once, on the first call to Instance, from MarkupData, StyleData
 * and ScriptData. The tables cover tag numbers with their version and empty flags, attribute names
 * grouped with per-version tag sets, entities, CSS properties and values, ES keywords, PHP words,
 * doc tags and heredoc labels. The constructor throws std::logic_error on a tag count over seven
 * bits, on an attribute naming an unknown tag, or when certain tables refuse an entry. The const
 * query methods then read the finished tables.
 */
#include "highlighters/web/WebTables.h"

#include <stdexcept>
#include <string>

namespace tarvel::web {
namespace {

// Calls f with each space-separated word of list.
template <class F>
void ForEachWord(std::string_view list, F &&f)
{
    std::size_t pos = 0;
    while (pos < list.size()) {
        // A missing space gives npos, which min turns into the list's end. Empty words from
        // doubled spaces are skipped.
        const std::size_t end = std::min(list.find(' ', pos), list.size());
        if (end > pos)
            f(list.substr(pos, end - pos));
        pos = end + 1;
    }
}

constexpr std::size_t kMaxTags = 127; // a tag number has seven bits

} // namespace

const TWebTables &TWebTables::Instance()
{
    // A function-local static is built on first use, and its construction is thread-safe in C++11.
    // If the constructor throws, a later call tries again.
    static const TWebTables tables;
    return tables;
}

TWebTables::TWebTables()
{
    const TWebData &ml = MarkupData();
    if (ml.TagCount > kMaxTags)
        throw std::logic_error("web engine: too many tags for the line state");
    // Entry 0 is a placeholder, so tag numbers start at 1 and 0 stays free for no tag.
    fTagInfo.push_back(0);
    for (std::size_t i = 0; i < ml.TagCount; ++i) {
        fTagInfo.push_back(ml.Tags[i].Versions | (ml.Tags[i].Empty ? kEmptyTag : 0));
        // A name that either table refuses throws; the message names a doubled or too-long tag.
        if (!fTags.Add(ml.Tags[i].Name, int(i + 1)) || !fTagsExact.Add(ml.Tags[i].Name, int(i + 1)))
            throw std::logic_error("web engine: tag name doubled or too long");
    }
    fStyleTag = FindTag("style", true);
    fScriptTag = FindTag("script", true);

    // Rows of one name are kept together, so a look-up walks one group.
    TTagSet common{};
    for (std::size_t t = 1; t <= ml.TagCount; ++t)
        common[t / 64] |= std::uint64_t(1) << (t % 64);
    ForEachWord(ml.NoCommonAttributes, [&](std::string_view name) {
        const int t = FindTag(name, true);
        common[std::size_t(t) / 64] &= ~(std::uint64_t(1) << (t % 64));
    });
    std::vector<TTagSet> byGroup; // kVersionBits sets per group
    for (std::size_t i = 0; i < ml.AttributeCount; ++i) {
        const TWebAttribute &a = ml.Attributes[i];
        TTagSet tags{};
        // An attribute row with an empty tag list applies to every tag not named in
        // NoCommonAttributes.
        if (!*a.Tags)
            tags = common;
        ForEachWord(a.Tags, [&](std::string_view name) {
            const int t = FindTag(name, true);
            if (!t)
                throw std::logic_error("web engine: attribute of an unknown tag " + std::string(name));
            tags[std::size_t(t) / 64] |= std::uint64_t(1) << (t % 64);
        });
        // Rows with the same name join one group, numbered when its first row is seen, and their
        // versions and tag sets are ORed together.
        int group = fAttributes.Find(a.Name, -1);
        if (group < 0) {
            group = int(fAttributeVersions.size());
            if (!fAttributes.Add(a.Name, group) || !fAttributesExact.Add(a.Name, group))
                throw std::logic_error("web engine: attribute name too long");
            fAttributeVersions.push_back(0);
            byGroup.resize(byGroup.size() + kVersionBits);
        }
        fAttributeVersions[std::size_t(group)] |= a.Versions;
        for (std::size_t v = 0; v < kVersionBits; ++v)
            if (a.Versions >> v & 1)
                for (std::size_t w = 0; w < tags.size(); ++w)
                    byGroup[std::size_t(group) * kVersionBits + v][w] |= tags[w];
    }
    // One version's sets side by side: a page is written in one version.
    const std::size_t groups = fAttributeVersions.size();
    // Transposes group-major sets into version-major order: set v * groups + g. With 3 groups,
    // version 1 of group 2 lands at 5.
    fAttributeTags.resize(byGroup.size());
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t v = 0; v < kVersionBits; ++v)
            fAttributeTags[v * groups + g] = byGroup[g * kVersionBits + v];

    for (std::size_t i = 0; i < ml.EntityCount; ++i) {
        // Entities from the plain list count for every HTML version (kAllHtml). The XHTML list
        // carries its own versions.
        fEntities.Add(ml.Entities[i], int(kAllHtml));
        fEntitiesNoCase.Add(ml.Entities[i], int(kAllHtml));
    }
    for (std::size_t i = 0; i < ml.XhtmlEntityCount; ++i) {
        fEntities.Add(ml.XhtmlEntities[i].Name, int(ml.XhtmlEntities[i].Versions));
        fEntitiesNoCase.Add(ml.XhtmlEntities[i].Name, int(ml.XhtmlEntities[i].Versions));
    }

    const TWebStyleData &style = StyleData();
    for (std::size_t i = 0; i < style.PropertyCount; ++i)
        fCssProperties.Add(style.Properties[i].Name, int(style.Properties[i].Versions));
    for (std::size_t i = 0; i < style.ValueCount; ++i)
        fCssValues.Add(style.Values[i].Name, int(style.Values[i].Versions));

    const TWebScriptData &script = ScriptData();
    for (std::size_t i = 0; i < script.EsKeywordCount; ++i)
        fEsKeywords.Add(script.EsKeywords[i], 1);
    for (std::size_t i = 0; i < script.PhpWordCount; ++i) {
        const TWebPhpWord &w = script.PhpWords[i];
        // The stored value keeps the word's kind in the low byte and its versions from bit 8 up.
        if (!fPhpWords.Add(w.Name, w.Kind | int(w.Versions) << 8))
            throw std::logic_error("web engine: PHP word doubled or too long: " + std::string(w.Name));
    }
    for (std::size_t i = 0; i < script.DocTagCount; ++i)
        fDocTags.Add(script.DocTags[i], 1);
    for (std::size_t i = 0; i < script.HeredocLabelCount; ++i)
        fHeredocLabels.Add(script.HeredocLabels[i], int(i));
}

bool TWebTables::EntityDefined(TWebName name, THtmlVersion version) const
{
    // XHTML reads fEntities and HTML reads fEntitiesNoCase. An unknown name yields 0, so no
    // version bit matches and the result is false.
    return unsigned((IsXhtml(version) ? fEntities : fEntitiesNoCase).Find(name, 0)) & HtmlBit(version);
}

bool TWebTables::DocTag(TWebName name) const
{
    return fDocTags.Find(name, 0) != 0;
}

int TWebTables::HeredocLabel(TWebName name) const
{
    // The value is the label's index in the script data, or -1 when the label is not listed.
    return fHeredocLabels.Find(name, -1);
}

} // namespace tarvel::web
