/*
 * Orders rows of UTF-8 text with an ICU collator and takes its locale from the POSIX environment.
 * SortedOrder builds one sort key per row into a single byte buffer, then stable-sorts the row
 * indices by comparing those keys. Each row is therefore converted and collated once, not at every
 * comparison.
 */
#include "textops/LineSort.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>

namespace tarvel {

std::string CollationLocaleFromPosixName(std::string_view name)
{
    // The encoding and modifier are cut off: "ru_RU.UTF-8" and "de_DE@euro" give "ru_RU" and
    // "de_DE", and "C.UTF-8" gives the root collation.
    const std::size_t end = name.find_first_of(".@");
    std::string_view base = name.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX")
        return {};
    return std::string(base);
}

std::string CollationLocaleFromEnvironment()
{
    // The first variable that is set and non-empty decides, even when it names C; later variables
    // are not consulted.
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return CollationLocaleFromPosixName(value);
    }
    return {};
}

bool SortedOrder(const std::vector<std::string_view> &rows, const std::string &locale,
                 std::vector<std::size_t> &order, std::string &error, const TProgress &progress)
{
    // Cleared first, so a stop requested by progress returns false with an empty error.
    error.clear();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !collator) {
        error = std::string("No collation for the locale \"") + locale + "\": " + u_errorName(status) + ".";
        return false;
    }
    collator->setStrength(icu::Collator::SECONDARY);

    // One key per row, all in one buffer.
    std::vector<uint8_t> keys;
    // offsets[i] is where row i's key starts; the extra last entry marks the end of the last key.
    std::vector<std::size_t> offsets(rows.size() + 1);
    keys.reserve(rows.size() * 16);
    icu::UnicodeString text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The keys are most of the work; the sort itself is not interrupted.
        if (progress && i % ProgressRowStep == 0 && !progress(i, rows.size()))
            return false;
        text = icu::UnicodeString::fromUTF8(icu::StringPiece(rows[i].data(), static_cast<int32_t>(rows[i].size())));
        offsets[i] = keys.size();
        // The first guess is four bytes per UTF-16 unit plus 16. getSortKey returns the full
        // length it needs, so a key that did not fit is produced again with exactly that room.
        int32_t room = static_cast<int32_t>(text.length()) * 4 + 16;
        for (;;) {
            keys.resize(offsets[i] + static_cast<std::size_t>(room));
            const int32_t need = collator->getSortKey(text, keys.data() + offsets[i], room);
            if (need <= room) {
                // Trims the buffer to the key just written, so the next key starts right after it.
                keys.resize(offsets[i] + static_cast<std::size_t>(need));
                break;
            }
            room = need;
        }
    }
    offsets[rows.size()] = keys.size();

    order.resize(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The pointer is taken only after every resize, since resizing may move the buffer.
    const uint8_t *base = keys.data();
    // Keys end in a zero byte and hold no other, so strcmp compares them.
    std::stable_sort(order.begin(), order.end(), [base, &offsets](std::size_t a, std::size_t b) {
        return std::strcmp(reinterpret_cast<const char *>(base + offsets[a]),
                           reinterpret_cast<const char *>(base + offsets[b])) < 0;
    });
    return true;
}

} // namespace tarvel
