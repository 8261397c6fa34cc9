/*
 * Converts between the program's UTF-8 text and file bytes in UTF-8, little-endian UTF-16, and
 * single-byte or double-byte code pages. The code-page tables are built once per page from ICU
 * converters and cached. Bytes a page leaves undefined decode to escape code points,
 * ByteEscapeBase plus the byte, and encode back to the same byte; a lone surrogate and the odd
 * final byte of UTF-16 are also kept, so an unchanged file saves as it was read. TTextDecoder and
 * TTextEncoder take input piece by piece, carrying a cut sequence to the next call until the one
 * marked last. The encoder stops at the first unit it cannot write, unless it was asked to replace
 * such units.
 */
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include "base/Utf8.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvel {

namespace {

// ---- UTF-8 helpers -------------------------------------------------------

inline std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// One unit of the program's text as the encoders see it.
enum class UnitKind { Scalar, Surrogate, Byte };
// kind tells whether value is a scalar, a surrogate code point read from a three-byte sequence, or
// a raw byte that formed no valid sequence.
struct Unit {
    UnitKind kind;
    char32_t value;
};

// True for continuation bytes, 10xxxxxx.
inline bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// ASCII runs move a machine word at a time.
constexpr std::size_t AsciiWord = sizeof(std::uint64_t);
// Reads eight bytes through memcpy, so no alignment is needed; the caller must have eight bytes
// available. Any byte with its top bit set fails the test.
inline bool isAsciiWord(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, AsciiWord);
    return (w & 0x8080808080808080ULL) == 0;
}

// Reads one unit at p; 0 when the bytes available are a proper prefix of a
// sequence and more may follow.
std::size_t nextUnit(const unsigned char *p, std::size_t avail, bool last, Unit &u)
{
    // Returns the number of bytes consumed and fills u.
    const unsigned char c = p[0];
    if (c < 0x80) {
        u = {UnitKind::Scalar, c};
        return 1;
    }
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    // A C0 or C1 byte followed by a continuation byte gives a Byte unit of ((c & 1) << 6) | (low
    // six bits): C1 81 gives 0x41, C0 80 gives 0x00. This is the form utf16 writes for an odd
    // final byte below 0x80.
    if (c == 0xC0 || c == 0xC1) {
        // Overlong form of a 7-bit value: how an odd UTF-16 byte is kept.
        if (avail < 2)
            return last ? (u = {UnitKind::Byte, c}, 1) : 0;
        if (isCont(p[1])) {
            u = {UnitKind::Byte, char32_t(((c & 1) << 6) | (p[1] & 0x3F))};
            return 2;
        }
        u = {UnitKind::Byte, c};
        return 1;
    }
    // Stray continuation bytes (0x80 to 0xBF) and 0xF5 to 0xFF never start a sequence, so each is
    // taken as one raw byte.
    if (c < 0xC2 || c > 0xF4) {
        u = {UnitKind::Byte, c};
        return 1;
    }
    if (c < 0xE0)
        need = 1;
    else if (c < 0xF0) {
        need = 2;
        // Narrowing the first continuation byte rejects overlong forms after E0 and F0, and code
        // points above 0x10FFFF after F4. ED is not narrowed, so D800 to DFFF decode and are
        // marked as Surrogate below.
        if (c == 0xE0)
            lo = 0xA0;
    } else {
        need = 3;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    }
    // If the input ends inside the sequence, the lead byte becomes a raw byte when this is the
    // last piece; otherwise 0 asks the caller to carry the bytes to the next piece.
    for (std::size_t k = 1; k <= need; ++k) {
        if (k >= avail) {
            if (last)
                break;
            return 0;
        }
        const unsigned char b = p[k];
        if (k == 1 ? (b < lo || b > hi) : !isCont(b))
            break;
        if (k == need) {
            const char32_t v = utf8::Decode(std::string_view(reinterpret_cast<const char *>(p), need + 1), 0, need + 1);
            u = {(v >= 0xD800 && v <= 0xDFFF) ? UnitKind::Surrogate : UnitKind::Scalar, v};
            return need + 1;
        }
    }
    // For an invalid sequence only the lead byte is consumed; the bytes after it are read again as
    // units of their own.
    u = {UnitKind::Byte, c};
    return 1;
}

// Escape code points ByteEscapeBase to ByteEscapeBase + 0xFF stand for raw bytes 0x00 to 0xFF.
bool isEscape(char32_t c) { return c >= ByteEscapeBase && c <= ByteEscapeBase + 0xFF; }

// ---- single-byte tables --------------------------------------------------

struct SingleByteTable {
    // The code point each byte decodes to, which is an escape where the page defines no character.
    std::array<char32_t, 256> toUnicode{};
    // True where toUnicode holds an escape; only these bytes may be produced from an escape when
    // encoding.
    std::array<bool, 256> undefined{};
    // Each byte's UTF-8 form, padded to four bytes so the decoder can copy a fixed length.
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<unsigned char, 256> utf8Len{};
    // Indexed by BMP code point; it holds the first byte that maps there.
    std::vector<std::int16_t> fromBmp; // code point -> byte, -1 when none
    // The bytes from 0x80 up whose UTF-8 is not two bytes long lie in
    // [otherLow, otherHigh] (an empty range when there are none).
    unsigned char otherLow = 0xFF;
    unsigned char otherHigh = 0;
};

// Builds the table with the to-Unicode callback set to stop, so an unmapped byte reports an error
// instead of a substitute and keeps its escape.
std::shared_ptr<const SingleByteTable> buildSingleByte(const char *name)
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(name, &err);
    if (U_FAILURE(err) || !conv)
        return nullptr;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    auto t = std::make_shared<SingleByteTable>();
    t->fromBmp.assign(0x10000, -1);
    for (int b = 0; b < 256; ++b) {
        // Each byte starts as its escape and keeps it unless ICU gives a usable character.
        char32_t cp = ByteEscapeBase + b;
        // The DOS pages of the converter library swap a few control codes;
        // the low half is plain ASCII in every page offered here.
        if (b < 0x80) {
            cp = char32_t(b);
        } else {
            const char src = char(b);
            const char *s = &src;
            UChar buf[4];
            UChar *o = buf;
            err = U_ZERO_ERROR;
            ucnv_resetToUnicode(conv);
            // One byte is converted with flush; it is accepted only if it gives exactly one UTF-16
            // unit that is not a surrogate.
            ucnv_toUnicode(conv, &o, buf + 4, &s, s + 1, nullptr, true, &err);
            if (U_SUCCESS(err) && o - buf == 1 && (buf[0] < 0xD800 || buf[0] > 0xDFFF))
                cp = buf[0];
        }
        // Only the first byte of a code point maps back, keeping the inverse exact.
        if (cp < 0x10000 && t->fromBmp[cp] >= 0)
            cp = ByteEscapeBase + b;
        t->undefined[b] = isEscape(cp);
        t->toUnicode[b] = cp;
        t->utf8Len[b] = (unsigned char)utf8::Encode(cp, t->utf8[b].data());
        if (cp < 0x10000)
            t->fromBmp[cp] = std::int16_t(b);
        // Tracks the range of high bytes whose UTF-8 is not two bytes long, such as a byte that
        // maps to a character at U+0800 or above and so takes three bytes. DecodedSize relies on
        // this range.
        if (b >= 0x80 && t->utf8Len[b] != 2) {
            t->otherLow = std::min(t->otherLow, static_cast<unsigned char>(b));
            t->otherHigh = std::max(t->otherHigh, static_cast<unsigned char>(b));
        }
    }
    ucnv_close(conv);
    return t;
}

// Returns 0 when the page has no ICU name or the converter cannot open. The constructors use only
// sizes 1 and 2; any other size leaves the codec invalid.
int maxCharSize(int codePage)
{
    const char *name = IcuConverterName(codePage);
    if (!name)
        return 0;
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(name, &err);
    if (!conv)
        return 0;
    const int size = ucnv_getMaxCharSize(conv);
    ucnv_close(conv);
    return size;
}

// ---- double-byte tables (932, 936, 949, 950) -----------------------------

constexpr char32_t NoChar = 0xFFFFFFFF;

// Only mappings that convert back to the same bytes are kept: the converter
// library also reads some byte pairs as characters that write back as other
// pairs, which would change an unchanged file on saving.
struct DoubleByteTable {
    // Decoded value of each byte on its own; NoChar for lead bytes and unmapped bytes.
    std::array<char32_t, 256> single{};
    // Bytes that ICU reports as a truncated sequence when decoded alone, meaning they begin a
    // pair.
    std::array<bool, 256> lead{};
    // This also covers lead bytes, because their single entry is NoChar; a lead with no valid pair
    // after it is therefore escaped.
    std::array<bool, 256> undefined{}; // no character of its own: escaped
    // 65536 entries, holding NoChar where the pair does not round-trip.
    std::vector<char32_t> pair;        // lead * 256 + trail
    std::vector<std::int32_t> fromBmp; // code point -> byte, or lead << 8 | trail; -1 none
    std::unordered_map<char32_t, std::int32_t> fromAstral;
};

// Both callbacks are set to stop, so neither direction substitutes a character silently.
std::shared_ptr<const DoubleByteTable> buildDoubleByte(const char *name)
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(name, &err);
    if (U_FAILURE(err) || !conv)
        return nullptr;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // Decodes len bytes into one code point, which is either a BMP unit or a combined surrogate
    // pair. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. It returns
    // ICU's error, such as U_TRUNCATED_CHAR_FOUND for a lone lead byte.
    auto decodeOne = [&](const char *src, int len, char32_t &cp) -> UErrorCode {
        UChar buf[4];
        UChar *o = buf;
        const char *s = src;
        UErrorCode e = U_ZERO_ERROR;
        ucnv_resetToUnicode(conv);
        ucnv_toUnicode(conv, &o, buf + 4, &s, src + len, nullptr, true, &e);
        if (U_FAILURE(e))
            return e;
        if (o - buf == 1 && (buf[0] < 0xD800 || buf[0] > 0xDFFF))
            cp = buf[0];
        else if (o - buf == 2 && buf[0] >= 0xD800 && buf[0] <= 0xDBFF && buf[1] >= 0xDC00 && buf[1] <= 0xDFFF)
            cp = 0x10000 + ((char32_t(buf[0]) - 0xD800) << 10) + (buf[1] - 0xDC00);
        else
            return U_INVALID_CHAR_FOUND;
        return U_ZERO_ERROR;
    };
    // Writes cp back and compares the bytes with src. 0xD7C0 + (cp >> 10) equals 0xD800 + ((cp -
    // 0x10000) >> 10): for 0x1F600, 0xD7C0 + 0x7D = 0xD83D and 0xDC00 | 0x200 = 0xDE00.
    auto roundTrips = [&](char32_t cp, const char *src, int len) {
        UChar u[2];
        int32_t ulen = 0;
        if (cp >= 0x10000) {
            u[0] = UChar(0xD7C0 + (cp >> 10));
            u[1] = UChar(0xDC00 | (cp & 0x3FF));
            ulen = 2;
        } else {
            u[0] = UChar(cp);
            ulen = 1;
        }
        char out[8];
        char *o = out;
        const UChar *s = u;
        UErrorCode e = U_ZERO_ERROR;
        ucnv_resetFromUnicode(conv);
        ucnv_fromUnicode(conv, &o, out + sizeof out, &s, u + ulen, nullptr, true, &e);
        return U_SUCCESS(e) && o - out == len && std::memcmp(out, src, std::size_t(len)) == 0;
    };
    auto t = std::make_shared<DoubleByteTable>();
    t->pair.assign(0x10000, NoChar);
    t->fromBmp.assign(0x10000, -1);
    // The first mapping found is kept for each code point. Single bytes are added before pairs and
    // pairs in ascending order, so a single byte wins over a pair and a lower pair over a higher
    // one.
    auto addFrom = [&](char32_t cp, std::int32_t bytes) {
        if (cp < 0x10000) {
            if (t->fromBmp[cp] < 0)
                t->fromBmp[cp] = bytes;
        } else {
            t->fromAstral.emplace(cp, bytes);
        }
    };
    for (int b = 0; b < 256; ++b) {
        const char src = char(b);
        char32_t cp = NoChar;
        const UErrorCode e = decodeOne(&src, 1, cp);
        t->single[b] = NoChar;
        if (b < 0x80) // plain ASCII, as in the single-byte pages
            t->single[b] = char32_t(b);
        else if (e == U_TRUNCATED_CHAR_FOUND)
            t->lead[b] = true;
        else if (U_SUCCESS(e) && roundTrips(cp, &src, 1))
            t->single[b] = cp;
        t->undefined[b] = t->single[b] == NoChar;
        if (!t->undefined[b])
            addFrom(t->single[b], b);
    }
    // Only lead bytes are tried, each with all 256 trail bytes.
    for (int lead = 0; lead < 256; ++lead) {
        if (!t->lead[lead])
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char src[2] = {char(lead), char(trail)};
            char32_t cp = NoChar;
            if (U_SUCCESS(decodeOne(src, 2, cp)) && roundTrips(cp, src, 2)) {
                t->pair[lead * 256 + trail] = cp;
                addFrom(cp, (lead << 8) | trail);
            }
        }
    }
    ucnv_close(conv);
    return t;
}

// Each Table type has its own cache and mutex. The lock is held during the build, so concurrent
// callers wait for one build. A failed build is cached as nullptr and is not retried.
template <typename Table>
std::shared_ptr<const Table> cachedTable(int codePage, std::shared_ptr<const Table> (*build)(const char *))
{
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const Table>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(codePage);
    if (it != cache.end())
        return it->second;
    const char *name = IcuConverterName(codePage);
    std::shared_ptr<const Table> t = name ? build(name) : nullptr;
    cache[codePage] = t;
    return t;
}


} // namespace

// ---- decoder -------------------------------------------------------------

struct TTextDecoder::Impl {
    // The code page after ResolveCodePage.
    int codePage = 0;
    std::shared_ptr<const SingleByteTable> table;
    std::shared_ptr<const DoubleByteTable> dbcs;
    bool valid = false;
    // carried between pieces
    int pendingByte = -1;
    // A high surrogate waiting to see whether a low surrogate follows; -1 when none.
    int pendingHigh = -1;
    std::string scratch;

    // Decoded a slice at a time into a reused buffer, so the bytes are read
    // once and the output is never zero-filled ahead of its text.
    void singleByte(const char *bytes, std::size_t n, std::string &out)
    {
        // Slices of 32768 input bytes. scratch holds a slice even if every byte takes the longest
        // UTF-8 form, and the fixed-length copy may write past the bytes it keeps.
        constexpr std::size_t Slice = 1 << 15;
        const SingleByteTable &t = *table;
        scratch.resize(Slice * utf8::kMaxSequence + AsciiWord);
        const auto *p = reinterpret_cast<const unsigned char *>(bytes);
        const unsigned char *const end = p + n;
        while (p < end) {
            const unsigned char *const sliceEnd = p + std::min<std::size_t>(Slice, std::size_t(end - p));
            char *o = scratch.data();
            while (p < sliceEnd) {
#if defined(__SSE2__)
                // Sixteen bytes whose top bits are all clear are ASCII and are copied with one
                // store.
                if (sliceEnd - p >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                    if (_mm_movemask_epi8(v) == 0) {
                        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
                        o += 16;
                        p += 16;
                        continue;
                    }
                }
#endif
                if (sliceEnd - p >= std::ptrdiff_t(AsciiWord) && isAsciiWord(p)) {
                    std::memcpy(o, p, AsciiWord);
                    o += AsciiWord;
                    p += AsciiWord;
                    continue;
                }
                // No branch per byte: ASCII entries are one byte long too.
                const unsigned char b = *p++;
                // Copies the full padded entry and advances only by its true length; the next byte
                // overwrites the extra bytes.
                std::memcpy(o, t.utf8[b].data(), utf8::kMaxSequence);
                o += t.utf8Len[b];
            }
            out.append(scratch.data(), std::size_t(o - scratch.data()));
        }
    }

    // Reads little-endian units, p[i] | p[i + 1] << 8. The reserve allows three UTF-8 bytes per
    // unit, plus room for the carried surrogate and odd byte; the output is trimmed at the end.
    void utf16(const char *bytes, std::size_t n, std::string &out, bool last)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes);
        const std::size_t base = out.size();
        out.resize(base + (n / 2 + 2) * 3 + 4);
        char *o = out.data() + base;
        std::size_t i = 0;
        auto emitUnit = [&](unsigned u) {
            // A waiting high surrogate joins a following low surrogate into one code point.
            // Otherwise the high surrogate is written alone in its three-byte form, which the
            // encoder reads as a Surrogate and writes back unchanged.
            if (pendingHigh >= 0) {
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    o += utf8::Encode(0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (u - 0xDC00), o);
                    pendingHigh = -1;
                    return;
                }
                o += utf8::Encode(char32_t(pendingHigh), o);
                pendingHigh = -1;
            }
            if (u >= 0xD800 && u <= 0xDBFF)
                pendingHigh = int(u);
            else
                o += utf8::Encode(u, o);
        };
        // The odd byte carried from the previous piece becomes the low byte of this piece's first
        // unit.
        if (pendingByte >= 0 && n > 0) {
            emitUnit(unsigned(pendingByte) | (unsigned(p[0]) << 8));
            pendingByte = -1;
            i = 1;
        }
        for (; i + 1 < n; i += 2)
            emitUnit(unsigned(p[i]) | (unsigned(p[i + 1]) << 8));
        if (i < n)
            pendingByte = p[i];
        // At the end, a lone high surrogate is written on its own. An odd byte below 0x80 is
        // written in the C0/C1 form nextUnit reads back as a Byte: 0x41 becomes C1 81. Any other
        // odd byte is written as it is.
        if (last) {
            if (pendingHigh >= 0) {
                o += utf8::Encode(char32_t(pendingHigh), o);
                pendingHigh = -1;
            }
            if (pendingByte >= 0) {
                const unsigned b = unsigned(pendingByte);
                if (b < 0x80) {
                    *o++ = char(0xC0 | (b >> 6));
                    *o++ = char(0x80 | (b & 0x3F));
                } else {
                    *o++ = char(b);
                }
                pendingByte = -1;
            }
        }
        out.resize(std::size_t(o - out.data()));
    }

    // Each input byte gives at most four output bytes; the reserve covers a carried lead byte too,
    // and the output is trimmed at the end.
    void doubleByte(const char *bytes, std::size_t n, std::string &out, bool last)
    {
        const DoubleByteTable &t = *dbcs;
        const auto *p = reinterpret_cast<const unsigned char *>(bytes);
        const std::size_t base = out.size();
        out.resize(base + (n + 1) * 4);
        char *o = out.data() + base;
        std::size_t i = 0;
        // Returns false when b and next decoded as a pair, so the caller skips two bytes.
        auto one = [&](unsigned b, int next) -> bool { // false: b was the lead of a pair
            if (t.lead[b] && next >= 0) {
                const char32_t c = t.pair[b * 256 + unsigned(next)];
                if (c != NoChar) {
                    o += utf8::Encode(c, o);
                    return false;
                }
            }
            o += utf8::Encode(t.undefined[b] ? ByteEscapeBase + b : t.single[b], o);
            return true;
        };
        // A lead byte carried from the previous piece pairs with this piece's first byte. When
        // this piece is empty, the lead is flushed if this is the last piece and carried again
        // otherwise.
        if (pendingByte >= 0) {
            const int lead = pendingByte;
            pendingByte = -1;
            if (n > 0) {
                if (!one(unsigned(lead), p[0]))
                    i = 1;
            } else if (last) {
                one(unsigned(lead), -1);
            } else {
                pendingByte = lead;
            }
        }
        while (i < n) {
            const unsigned b = p[i];
            // An ASCII byte that the page maps to itself is copied without a table lookup.
            if (b < 0x80 && !t.lead[b] && !t.undefined[b] && t.single[b] == b) {
                *o++ = char(b);
                ++i;
            } else if (t.lead[b] && i + 1 == n && !last) {
                pendingByte = int(b);
                break;
            } else {
                i += one(b, i + 1 < n ? int(p[i + 1]) : -1) ? 1 : 2;
            }
        }
        out.resize(std::size_t(o - out.data()));
    }
};

// UTF-8 and UTF-16 need no table. A page with a maximum character size of 1 gets a single-byte
// table, size 2 a double-byte table, and any other page leaves the decoder invalid.
TTextDecoder::TTextDecoder(int encoding, int ansiCodePage) : d(std::make_unique<Impl>())
{
    d->codePage = ResolveCodePage(encoding, ansiCodePage);
    if (d->codePage == cpUtf8 || d->codePage == cpUtf16) {
        d->valid = true;
        return;
    }
    const int size = maxCharSize(d->codePage);
    if (size == 1)
        d->table = cachedTable<SingleByteTable>(d->codePage, buildSingleByte);
    else if (size == 2)
        d->dbcs = cachedTable<DoubleByteTable>(d->codePage, buildDoubleByte);
    d->valid = d->table || d->dbcs;
}

TTextDecoder::~TTextDecoder() = default;

bool TTextDecoder::IsValid() const { return d->valid; }

// An invalid decoder appends nothing. UTF-8 bytes are appended as they are, without checking.
void TTextDecoder::Decode(const char *bytes, std::size_t n, std::string &out, bool last)
{
    if (!d->valid)
        return;
    if (d->codePage == cpUtf8) {
        out.append(bytes, n);
    } else if (d->codePage == cpUtf16) {
        d->utf16(bytes, n, out, last);
    } else if (d->table) {
        d->singleByte(bytes, n, out);
    } else {
        d->doubleByte(bytes, n, out, last);
    }
}

// Gives the exact decoded length for UTF-8 and single-byte pages, and NoOffset for every other
// encoding, where no exact count is made.
std::uint64_t TTextDecoder::DecodedSize(const char *bytes, std::size_t n) const
{
    if (d->codePage == cpUtf8)
        return n;
    if (!d->table)
        return NoOffset;
    std::uint64_t size = 0;
    const SingleByteTable &table = *d->table;
    const auto &len = table.utf8Len;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Cyrillic text is mostly letters of two UTF-8 bytes: sixteen bytes at a
    // time count one more for each byte from 0x80 up, and only a block with
    // a byte of another length takes the table.
    constexpr std::size_t block = 16;
    // XOR with 0x80 maps unsigned order onto signed order, so the signed compares below work: byte
    // 0x90 becomes 0x10.
    const __m128i flip = _mm_set1_epi8(char(0x80)); // unsigned order as signed
    const __m128i low = _mm_set1_epi8(char(table.otherLow ^ 0x80));
    const __m128i high = _mm_set1_epi8(char(table.otherHigh ^ 0x80));
    const __m128i one = _mm_set1_epi8(1);
    __m128i upperCount = _mm_setzero_si128(); // two 64-bit sums
    for (; n - i >= block; i += block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i s = _mm_xor_si128(v, flip);
        // If all sixteen bytes fall outside [otherLow, otherHigh], each one is ASCII or two bytes
        // long, so the block adds 16 plus one for each high byte. With the empty range (0xFF, 0)
        // every byte counts as outside.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(s, low), _mm_cmpgt_epi8(s, high));
        if (_mm_movemask_epi8(outside) == 0xFFFF) {
            // The bytes' top bits, summed without a popcount instruction,
            // which the baseline processor lacks.
            const __m128i upper = _mm_and_si128(_mm_srli_epi16(v, 7), one);
            upperCount = _mm_add_epi64(upperCount, _mm_sad_epu8(upper, _mm_setzero_si128()));
            size += block;
        } else {
            for (std::size_t k = 0; k < block; ++k)
                size += len[p[i + k]];
        }
    }
    // Adds the two halves of the high-byte count.
    size += std::uint64_t(_mm_cvtsi128_si64(upperCount)) +
            std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(upperCount, upperCount)));
#endif
    // The tail, or the whole input without SSE2, takes eight ASCII bytes at a time or one table
    // lookup per byte.
    while (i < n) {
        if (n - i >= AsciiWord && isAsciiWord(p + i)) {
            size += AsciiWord;
            i += AsciiWord;
        } else {
            size += len[p[i++]];
        }
    }
    return size;
}

// ---- encoder -------------------------------------------------------------

struct TTextEncoder::Impl {
    int codePage = 0;
    // When true, a unit that cannot be written is replaced and counted instead of ending the
    // encode.
    bool replace = false;
    bool valid = false;
    std::shared_ptr<const SingleByteTable> table;
    std::shared_ptr<const DoubleByteTable> dbcs;
    std::string carry;     // a sequence cut by the end of the last piece
    std::uint64_t fed = 0; // text offset of the current piece's first byte
    // NoOffset until the first failure; after that, every Encode call returns false.
    std::uint64_t failOffset = NoOffset;
    char32_t failChar = 0;
    std::uint64_t replaced = 0;

    // Records where the failure happened and what caused it, and returns false for the caller to
    // return.
    bool fail(std::uint64_t offset, char32_t c)
    {
        failOffset = offset;
        failChar = c;
        return false;
    }

    // The bytes of a unit in a double-byte page: -1 none, a byte, or lead << 8 | trail.
    std::int32_t doubleByteOf(const Unit &u) const
    {
        // Surrogates and raw bytes have no bytes in a double-byte page. An escape gives its byte
        // back only where the page leaves that byte undefined, so the escape can never stand for a
        // byte the page defines.
        if (u.kind != UnitKind::Scalar)
            return -1;
        if (u.value < 0x10000)
            return dbcs->fromBmp[u.value];
        if (isEscape(u.value))
            return dbcs->undefined[u.value - ByteEscapeBase] ? std::int32_t(u.value - ByteEscapeBase) : -1;
        const auto it = dbcs->fromAstral.find(u.value);
        return it == dbcs->fromAstral.end() ? -1 : it->second;
    }

    bool encodePiece(const char *text, std::size_t n, std::string &out, bool last)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(text);
        const bool sb = table != nullptr;
        const bool u16le = codePage == cpUtf16;
        // Every unit takes at least as many text bytes as it writes, but for
        // UTF-16 (two bytes per character at most per text byte).
        const std::size_t base = out.size();
        // Each unit takes at least as many text bytes as it writes, or at most twice as many for
        // UTF-16; the extra four bytes cover the final unit.
        out.resize(base + (u16le ? n * 2 + 4 : n + 4));
        char *o = out.data() + base;
        std::size_t i = 0;
        while (i < n) {
            // Single-byte pages map ASCII to itself, so eight ASCII bytes are copied at once.
            if (sb && n - i >= AsciiWord && isAsciiWord(p + i)) {
                std::memcpy(o, p + i, AsciiWord);
                o += AsciiWord;
                i += AsciiWord;
                continue;
            }
            if (p[i] < 0x80 && !u16le) {
                // In a double-byte page, an ASCII byte is copied only when the page maps it to
                // itself.
                if (sb || dbcs->fromBmp[p[i]] == p[i]) {
                    *o++ = char(p[i++]);
                    continue;
                }
            }
            if (sb) {
                // A word of Cyrillic letters stays in this loop to its end.
                const std::size_t from = i;
                // Two-byte sequences (C2 to DF plus a continuation byte) are decoded inline: D0 90
                // gives ((0x10) << 6) | 0x10 = 0x410. The loop stops at the first character the
                // page lacks and leaves it to the general path below.
                while (i + 1 < n && p[i] >= 0xC2 && p[i] < 0xE0 && isCont(p[i + 1])) {
                    const std::int16_t b = table->fromBmp[((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F)];
                    if (b < 0)
                        break;
                    *o++ = char(b);
                    i += 2;
                }
                if (i != from)
                    continue;
            }
            Unit u;
            // A return of 0 means the sequence is cut by the end of a piece that is not the last;
            // the rest is carried and prepended to the next piece.
            const std::size_t len = nextUnit(p + i, n - i, last, u);
            if (len == 0) {
                carry.assign(text + i, n - i);
                break;
            }
            bool ok = true;
            if (sb) {
                // An escape gives its byte only where this page leaves the byte undefined.
                std::int16_t b = -1;
                if (u.kind == UnitKind::Scalar) {
                    if (u.value < 0x10000)
                        b = table->fromBmp[u.value];
                    else if (isEscape(u.value) && table->undefined[u.value - ByteEscapeBase])
                        b = std::int16_t(u.value - ByteEscapeBase);
                }
                if (b >= 0)
                    *o++ = char(b);
                else
                    ok = false;
            } else if (u16le) {
                // Scalars at 0x10000 and above are written as a pair (0x1F600 gives D83D DE00). A
                // surrogate code point is written as the unit itself, so a lone surrogate from the
                // decoder writes back unchanged.
                auto put16 = [&](unsigned v) {
                    *o++ = char(v & 0xFF);
                    *o++ = char(v >> 8);
                };
                if (u.kind == UnitKind::Scalar) {
                    if (u.value >= 0x10000) {
                        put16(0xD800 + ((u.value - 0x10000) >> 10));
                        put16(0xDC00 + ((u.value - 0x10000) & 0x3FF));
                    } else {
                        put16(u.value);
                    }
                } else if (u.kind == UnitKind::Surrogate) {
                    put16(u.value);
                } else if (i + len == n) {
                    // Only the text's very last byte is written raw (the odd
                    // byte that ended the file); whether it is, the next piece says.
                    if (!last) {
                        carry.assign(text + i, n - i);
                        break;
                    }
                    *o++ = char(u.value);
                } else {
                    ok = false;
                }
            } else {
                // Values above 0xFF are a lead and trail pair; 0x00 to 0xFF is a single byte.
                const std::int32_t b = doubleByteOf(u);
                if (b > 0xFF) {
                    *o++ = char(b >> 8);
                    *o++ = char(b & 0xFF);
                } else if (b >= 0) {
                    *o++ = char(b);
                } else {
                    ok = false;
                }
            }
            // Without replace, the output is trimmed to what was written, and the offset in the
            // whole text is recorded as fed + i, for example 65536 + 10 = 65546. A raw byte is
            // reported as U+FFFD. With replace, U+FFFD is written instead, as FD FF in UTF-16LE,
            // or ReplacementByte in a code page.
            if (!ok) {
                if (!replace) {
                    out.resize(std::size_t(o - out.data()));
                    return fail(fed + i, u.kind == UnitKind::Byte ? char32_t(0xFFFD) : u.value);
                }
                ++replaced;
                if (u16le) {
                    *o++ = char(0xFD);
                    *o++ = char(0xFF);
                } else {
                    *o++ = ReplacementByte;
                }
            }
            i += len;
        }
        out.resize(std::size_t(o - out.data()));
        return true;
    }
};

// Chooses the table the same way the decoder's constructor does; replace is fixed for the
// encoder's lifetime.
TTextEncoder::TTextEncoder(int encoding, int ansiCodePage, bool replace) : d(std::make_unique<Impl>())
{
    d->codePage = ResolveCodePage(encoding, ansiCodePage);
    d->replace = replace;
    if (d->codePage == cpUtf8 || d->codePage == cpUtf16) {
        d->valid = true;
        return;
    }
    const int size = maxCharSize(d->codePage);
    if (size == 1)
        d->table = cachedTable<SingleByteTable>(d->codePage, buildSingleByte);
    else if (size == 2)
        d->dbcs = cachedTable<DoubleByteTable>(d->codePage, buildDoubleByte);
    d->valid = d->table || d->dbcs;
}

TTextEncoder::~TTextEncoder() = default;

bool TTextEncoder::IsValid() const { return d->valid; }

bool TTextEncoder::Encode(const char *text, std::size_t n, std::string &out, bool last)
{
    // After a failure, and for an invalid encoder, nothing more is written.
    if (!d->valid || d->failOffset != NoOffset)
        return false;
    // UTF-8 text passes through unchanged.
    if (d->codePage == cpUtf8) {
        out.append(text, n);
        return true;
    }
    // The carried bytes are prepended to this piece. Since fed excluded them, the joined text
    // starts exactly at offset fed.
    std::string joined;
    if (!d->carry.empty()) {
        // A sequence cut by the end of the last piece continues here.
        joined = std::move(d->carry);
        // The moved-from string is cleared so encodePiece can fill carry again if this piece also
        // ends mid-sequence.
        d->carry.clear();
        joined.append(text, n);
        text = joined.data();
        n = joined.size();
    }
    const bool ok = d->encodePiece(text, n, out, last);
    if (ok)
        d->fed += n - d->carry.size();
    return ok;
}

std::uint64_t TTextEncoder::FailOffset() const { return d->failOffset; }
char32_t TTextEncoder::FailChar() const { return d->failChar; }
std::uint64_t TTextEncoder::ReplacedCount() const { return d->replaced; }

// ---- whole-buffer helpers ------------------------------------------------

std::string DecodeBytes(std::string_view bytes, int encoding, int ansiCodePage)
{
    // Reserves the output only when its exact size is known.
    TTextDecoder decoder(encoding, ansiCodePage);
    std::string out;
    const std::uint64_t size = decoder.DecodedSize(bytes.data(), bytes.size());
    if (size != NoOffset)
        out.reserve(std::size_t(size));
    decoder.Decode(bytes.data(), bytes.size(), out, true);
    return out;
}

// The whole text is one piece marked last, so nothing is left carried.
TEncodeResult EncodeText(std::string_view text, int encoding, int ansiCodePage, bool replace, std::string &out)
{
    TTextEncoder encoder(encoding, ansiCodePage, replace);
    TEncodeResult r;
    r.Ok = encoder.Encode(text.data(), text.size(), out, true);
    r.FailOffset = encoder.FailOffset();
    r.FailChar = encoder.FailChar();
    r.Replaced = encoder.ReplacedCount();
    return r;
}

// Encodes in 64 KiB pieces, discarding the output, and returns the text offset of the first unit
// that cannot be written, or NoOffset. 150000 bytes go as 65536, 65536 and 18928, with only the
// third marked last; a sequence cut between pieces is carried by the encoder. Empty text still
// makes one last call.
std::uint64_t FindUnencodable(std::string_view text, int encoding, int ansiCodePage, char32_t *failChar)
{
    TTextEncoder encoder(encoding, ansiCodePage, false);
    std::string scratch;
    constexpr std::size_t piece = 1 << 16;
    for (std::size_t pos = 0; pos < text.size() || pos == 0; pos += piece) {
        const std::size_t n = std::min(piece, text.size() - pos);
        scratch.clear();
        if (!encoder.Encode(text.data() + pos, n, scratch, pos + n >= text.size())) {
            if (failChar)
                *failChar = encoder.FailChar();
            return encoder.FailOffset();
        }
        if (text.empty())
            break;
    }
    return NoOffset;
}

// UTF-16 always gets FF FE, its little-endian mark; UTF-8 gets EF BB BF only when hasUtf8Bom is
// true; every other encoding gets none.
std::string_view ByteOrderMark(int encoding, bool hasUtf8Bom)
{
    if (encoding == cpUtf16)
        return "\xFF\xFE";
    if (encoding == cpUtf8 && hasUtf8Bom)
        return "\xEF\xBB\xBF";
    return {};
}

// Passing true lets a UTF-8 mark be recognised; the result is its length when the bytes start with
// it, else 0.
std::size_t LeadingByteOrderMark(std::string_view bytes, int encoding)
{
    const std::string_view bom = ByteOrderMark(encoding, true);
    return !bom.empty() && bytes.substr(0, bom.size()) == bom ? bom.size() : 0;
}

// Drops the new encoding's byte order mark before decoding, so the mark does not appear in the
// text.
std::string ReinterpretBytes(std::string_view bytes, int newEncoding, int ansiCodePage)
{
    bytes.remove_prefix(LeadingByteOrderMark(bytes, newEncoding));
    return DecodeBytes(bytes, newEncoding, ansiCodePage);
}

} // namespace tarvel
