/*
 * Maps each bracket to its partner by position: the n-th character of OpenBrackets pairs with the
 * n-th of CloseBrackets, so '(' gives ')' and '>' gives '<'.
 */
#include "textops/BracketPairs.h"

#include <string_view>

namespace tarvel {

namespace {
constexpr std::string_view OpenBrackets = "{[(<";
constexpr std::string_view CloseBrackets = "}])>";
} // namespace

char BracketPartner(char c)
{
    if (const auto i = OpenBrackets.find(c); i != std::string_view::npos)
        return CloseBrackets[i];
    if (const auto i = CloseBrackets.find(c); i != std::string_view::npos)
        return OpenBrackets[i];
    return 0;
}

} // namespace tarvel
