#pragma once
// The sum of a column of numbers written with the user's decimal separator.

#include "textops/Progress.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// A row's number: spaces, an optional sign, digits with an optional separator
// and fraction, an optional exponent, spaces. Nothing when the row is not
// such a number or its value does not fit a double.
std::optional<double> ParseSumRow(std::string_view row, std::string_view decimalSeparator);

// Up to 15 significant digits, the separator for the point, no grouping.
std::string FormatSum(double value, std::string_view decimalSeparator);

// The rows that are numbers added up, as FormatSum writes it; nothing when
// progress said stop.
std::optional<std::string> SumOfRows(const std::vector<std::string_view> &rows, std::string_view decimalSeparator,
                                     const TProgress &progress = {});

} // namespace tarvel
