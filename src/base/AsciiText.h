#pragma once
// ASCII-only text helpers: case folding that no locale can change, for names
// in settings files, attribute names and keyword lists.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tarvel::ascii {

constexpr unsigned char ToUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr unsigned char ToLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsSpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

// Orders as if both were upper-cased; other bytes compare by value.
constexpr int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = ToUpper(static_cast<unsigned char>(a[i]));
        const unsigned char cb = ToUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Without leading and trailing spaces and tabs.
constexpr std::string_view Trim(std::string_view s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsSpaceOrTab(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && IsSpaceOrTab(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

} // namespace tarvel::ascii
