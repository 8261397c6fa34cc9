#pragma once
// Sorting rows of text the way the user's language orders words: an ICU
// collator at secondary strength, so letter case is ignored and letters with
// marks sit beside their base letters.

#include "textops/Progress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The collation locale named by LC_ALL, LC_COLLATE or LANG (the first that
// is set), as an ICU name: "ru_RU.UTF-8" gives "ru_RU"; C and POSIX give the
// root collation ("").
std::string CollationLocaleFromEnvironment();
std::string CollationLocaleFromPosixName(std::string_view name);

// The order of the rows, ascending; rows that compare equal keep their order.
// False with an error text when no collator can be had for the locale, and
// with none when progress said stop.
bool SortedOrder(const std::vector<std::string_view> &rows, const std::string &locale,
                 std::vector<std::size_t> &order, std::string &error, const TProgress &progress = {});

} // namespace tarvel
