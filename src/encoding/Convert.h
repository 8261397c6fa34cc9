#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvel {

// Text inside the program is UTF-8. Conversions are exact both ways, so a
// document opened and saved unchanged is written back byte for byte:
// - single-byte and multi-byte pages: a byte the page leaves undefined (or a
//   malformed sequence) becomes the private-use character ByteEscapeBase + b,
//   which encodes back to that byte;
// - UTF-8: the bytes are the text, malformed ones included;
// - UTF-16: an unpaired surrogate is kept as its generalized UTF-8 form
//   (ED A0..BF xx) and an odd last byte as a malformed byte of its own.
constexpr char32_t ByteEscapeBase = 0x10FF00;

// What a page writes for a character it cannot hold when replacing.
constexpr char ReplacementByte = '?';

constexpr std::uint64_t NoOffset = ~std::uint64_t(0);

class TTextDecoder {
public:
    TTextDecoder(int encoding, int ansiCodePage);
    ~TTextDecoder();
    TTextDecoder(const TTextDecoder &) = delete;
    TTextDecoder &operator=(const TTextDecoder &) = delete;

    bool IsValid() const;
    // Appends the text of the next bytes (no byte-order mark) to out; last
    // says no more bytes follow, so a cut sequence at the end is final.
    void Decode(const char *bytes, std::size_t n, std::string &out, bool last);
    // The exact text size of n bytes for encodings that know it cheaply
    // (single-byte pages, UTF-8); NoOffset otherwise.
    std::uint64_t DecodedSize(const char *bytes, std::size_t n) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

class TTextEncoder {
public:
    // replace: characters the encoding cannot hold are written as its
    // replacement (ReplacementByte, or U+FFFD in UTF-16) instead of failing.
    TTextEncoder(int encoding, int ansiCodePage, bool replace);
    ~TTextEncoder();
    TTextEncoder(const TTextEncoder &) = delete;
    TTextEncoder &operator=(const TTextEncoder &) = delete;

    bool IsValid() const;
    // Appends the bytes of the next piece of text to out. Returns false, when
    // not replacing, at the first character the encoding cannot hold; the
    // output then holds the bytes before it.
    bool Encode(const char *text, std::size_t n, std::string &out, bool last);
    // Offset in the whole text fed so far of the character that failed.
    std::uint64_t FailOffset() const;
    char32_t FailChar() const;
    std::uint64_t ReplacedCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Whole-buffer helpers. The bytes and text carry no byte-order mark.
std::string DecodeBytes(std::string_view bytes, int encoding, int ansiCodePage);

struct TEncodeResult {
    bool Ok = true;
    std::uint64_t FailOffset = NoOffset;
    char32_t FailChar = 0;
    std::uint64_t Replaced = 0;
};
TEncodeResult EncodeText(std::string_view text, int encoding, int ansiCodePage, bool replace, std::string &out);

// Offset of the first character the encoding cannot hold, or NoOffset.
std::uint64_t FindUnencodable(std::string_view text, int encoding, int ansiCodePage, char32_t *failChar = nullptr);

// The byte-order mark written before the text.
std::string_view ByteOrderMark(int encoding, bool hasUtf8Bom);

// The size of the byte-order mark of encoding that bytes begin with, or 0.
std::size_t LeadingByteOrderMark(std::string_view bytes, int encoding);

// Reads bytes in a new encoding, as the Encoding menu does: a leading
// byte-order mark of the new encoding is dropped (the save writes it again).
std::string ReinterpretBytes(std::string_view bytes, int newEncoding, int ansiCodePage);

} // namespace tarvel
