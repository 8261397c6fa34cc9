#pragma once
// How a long transform reports how far it got and learns it should stop.

#include <cstdint>
#include <functional>

namespace tarvel {

// Called now and then with the work done and the whole; false stops the work.
using TProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// How many rows or bytes pass between two calls.
constexpr std::uint64_t ProgressRowStep = 4096;
constexpr std::uint64_t ProgressByteStep = 1 << 20;

} // namespace tarvel
