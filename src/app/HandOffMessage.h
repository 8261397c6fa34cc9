#pragma once
// The message a later start sends to the serving instance: "TRV1", the number
// of names, then each name as its byte count and its UTF-8 bytes (counts are
// 32-bit big-endian). Names travel whole, commas and all. No Qt here, so the
// parser can be built and fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

constexpr std::uint32_t MaxHandOffNames = 100000;
constexpr std::uint32_t MaxHandOffNameBytes = 1 << 16;
constexpr std::size_t MaxHandOffMessageBytes = 16 << 20;

std::string EncodeHandOff(const std::vector<std::string> &names);

// Takes the message as its bytes arrive, each byte looked at once.
class THandOffParser {
public:
    enum class TStatus { NeedMore, Complete, Malformed };

    // Bytes after a complete or malformed message are ignored.
    TStatus Feed(std::string_view bytes);
    TStatus Status() const { return fStatus; }
    // The names, once Complete.
    const std::vector<std::string> &Names() const { return fNames; }

private:
    enum class TField { Magic, Count, Length, Name };
    bool FieldDone(); // false when the field makes the message malformed

    TStatus fStatus = TStatus::NeedMore;
    TField fField = TField::Magic;
    std::uint32_t fValue = 0;      // the 32-bit field being read
    std::size_t fFieldBytes = 0;   // bytes of the current field taken so far
    std::uint32_t fCount = 0;
    std::uint32_t fNameLength = 0;
    std::size_t fTotal = 0;
    std::vector<std::string> fNames;
};

} // namespace tarvel
