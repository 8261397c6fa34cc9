/*
 * Parses numbers written with a caller-given decimal separator, adds them up and writes the sum
 * back with the same separator. std::from_chars and std::to_chars know only the point, so
 * ParseSumRow rebuilds each row in point form and FormatSum swaps the point back on the way out.
 * SumOfRows skips rows that are not numbers.
 */
#include "textops/BlockSum.h"

#include <charconv>
#include <system_error>

namespace tarvel {

namespace {

constexpr int SumDigits = 15;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// For example, with separator ",", the row "  -1,5e3 " is trimmed, rebuilt as "-1.5e3" and gives
// -1500.
std::optional<double> ParseSumRow(std::string_view row, std::string_view decimalSeparator)
{
    std::size_t i = 0, n = row.size();
    while (i < n && IsBlank(row[i]))
        ++i;
    while (n > i && IsBlank(row[n - 1]))
        --n;
    // The number in the form from_chars reads: sign, digits, '.', exponent.
    std::string number;
    // A plus sign is consumed but not copied, since from_chars does not accept a leading plus.
    if (i < n && (row[i] == '+' || row[i] == '-')) {
        if (row[i] == '-')
            number.push_back('-');
        ++i;
    }
    int digits = 0;
    while (i < n && IsDigit(row[i])) {
        number.push_back(row[i++]);
        ++digits;
    }
    // An empty separator never matches, so rows then take no fraction part.
    if (!decimalSeparator.empty() && row.substr(i, decimalSeparator.size()) == decimalSeparator) {
        i += decimalSeparator.size();
        number.push_back('.');
        while (i < n && IsDigit(row[i])) {
            number.push_back(row[i++]);
            ++digits;
        }
    }
    // Fraction digits count here too: ",5" is 0.5, while "-" or "," alone is not a number.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (row[i] == 'e' || row[i] == 'E')) {
        number.push_back('e');
        ++i;
        if (i < n && (row[i] == '+' || row[i] == '-'))
            number.push_back(row[i++]);
        int exponentDigits = 0;
        while (i < n && IsDigit(row[i])) {
            number.push_back(row[i++]);
            ++exponentDigits;
        }
        // An e with no digits after it makes the whole row not a number.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Values beyond the range of double, such as 1e400, make from_chars report an error here.
    if (ec != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::string FormatSum(double value, std::string_view decimalSeparator)
{
    char buffer[64];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 comes out as 0.3.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, SumDigits);
    // A failed conversion yields an empty text.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::optional<std::string> SumOfRows(const std::vector<std::string_view> &rows, std::string_view decimalSeparator,
                                     const TProgress &progress)
{
    double sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // progress is asked at row 0 and then every ProgressRowStep rows, with the row index and
        // the row count.
        if (progress && i % ProgressRowStep == 0 && !progress(i, rows.size()))
            return std::nullopt;
        if (const std::optional<double> value = ParseSumRow(rows[i], decimalSeparator))
            sum += *value;
    }
    // Rows that are not numbers add nothing, so a block with no numbers at all sums to 0.
    return FormatSum(sum, decimalSeparator);
}

} // namespace tarvel
