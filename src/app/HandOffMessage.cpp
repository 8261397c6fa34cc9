/*
 * Builds and reads the hand-off message. EncodeHandOff writes the magic, the name count and each
 * length-prefixed name in one pass. THandOffParser::Feed is a state machine over fField that
 * accepts the bytes split any way across calls. Four-byte fields build up in fValue one byte at a
 * time, while name bytes are copied straight into the last entry of fNames. FieldDone checks each
 * finished field against the limits and picks the next field. A running byte total caps the whole
 * message.
 */
#include "app/HandOffMessage.h"

#include <algorithm>

namespace tarvel {

namespace {

constexpr char kMagic[] = {'T', 'R', 'V', '1'};
constexpr std::size_t kFieldBytes = 4;

void AppendU32(std::string &out, std::uint32_t value)
{
    // Most significant byte first, so 258 is written as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

std::string EncodeHandOff(const std::vector<std::string> &names)
{
    std::string out(kMagic, kFieldBytes);
    AppendU32(out, static_cast<std::uint32_t>(names.size()));
    for (const std::string &name : names) {
        AppendU32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
    }
    return out;
}

THandOffParser::TStatus THandOffParser::Feed(std::string_view bytes)
{
    std::size_t pos = 0;
    while (fStatus == TStatus::NeedMore && pos < bytes.size()) {
        if (fTotal >= MaxHandOffMessageBytes) {
            fStatus = TStatus::Malformed;
            break;
        }
        if (fField == TField::Name) {
            std::string &name = fNames.back();
            // Copies as many name bytes as are at hand, still missing and allowed under the total,
            // so a whole name can go in with one append.
            const std::size_t take = std::min<std::size_t>(
                {bytes.size() - pos, fNameLength - name.size(), MaxHandOffMessageBytes - fTotal});
            name.append(bytes.substr(pos, take));
            pos += take;
            fTotal += take;
        } else {
            const unsigned char byte = static_cast<unsigned char>(bytes[pos++]);
            ++fTotal;
            // A stranger is refused at its first wrong byte.
            if (fField == TField::Magic && byte != static_cast<unsigned char>(kMagic[fFieldBytes])) {
                fStatus = TStatus::Malformed;
                break;
            }
            fValue = (fValue << 8) | byte;
            // Until all four bytes of a field are in, the loop goes on to the next byte.
            if (++fFieldBytes < kFieldBytes)
                continue;
        }
        // A name split over several Feed calls waits here until it reaches its length.
        if (fField == TField::Name && fNames.back().size() < fNameLength)
            continue;
        if (!FieldDone())
            fStatus = TStatus::Malformed;
    }
    return fStatus;
}

bool THandOffParser::FieldDone()
{
    const std::uint32_t value = fValue;
    fValue = 0;
    fFieldBytes = 0;
    switch (fField) {
    case TField::Magic:
        fField = TField::Count;
        return true;
    case TField::Count:
        if (value > MaxHandOffNames)
            return false;
        fCount = value;
        break;
    case TField::Length:
        if (value > MaxHandOffNameBytes)
            return false;
        fNameLength = value;
        fNames.emplace_back();
        fNames.back().reserve(value);
        fField = TField::Name;
        if (value > 0)
            return true;
        break; // an empty name is complete at once
    case TField::Name:
        break;
    }
    // With a count of 0 the message is complete right after the count field, since fNames is still
    // empty and equals fCount.
    if (fNames.size() == fCount)
        fStatus = TStatus::Complete;
    else
        fField = TField::Length;
    return true;
}

} // namespace tarvel
