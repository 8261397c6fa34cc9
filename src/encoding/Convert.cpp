#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace tarvel {

namespace {

// ---- UTF-8 helpers -------------------------------------------------------

inline std::size_t putUtf8(char *o, char32_t c)
{
    if (c < 0x80) {
        o[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = char(0xC0 | (c >> 6));
        o[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        o[0] = char(0xE0 | (c >> 12));
        o[1] = char(0x80 | ((c >> 6) & 0x3F));
        o[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    o[0] = char(0xF0 | (c >> 18));
    o[1] = char(0x80 | ((c >> 12) & 0x3F));
    o[2] = char(0x80 | ((c >> 6) & 0x3F));
    o[3] = char(0x80 | (c & 0x3F));
    return 4;
}

inline std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// One unit of the program's text as the encoders see it.
enum class UnitKind { Scalar, Surrogate, Byte };
struct Unit {
    UnitKind kind;
    char32_t value;
};

inline bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Reads one unit at p; 0 when the bytes available are a proper prefix of a
// sequence and more may follow.
std::size_t nextUnit(const unsigned char *p, std::size_t avail, bool last, Unit &u)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        u = {UnitKind::Scalar, c};
        return 1;
    }
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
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
    if (c < 0xC2 || c > 0xF4) {
        u = {UnitKind::Byte, c};
        return 1;
    }
    if (c < 0xE0)
        need = 1;
    else if (c < 0xF0) {
        need = 2;
        if (c == 0xE0)
            lo = 0xA0;
    } else {
        need = 3;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    }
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
            char32_t v;
            if (need == 1)
                v = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            else if (need == 2)
                v = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            else
                v = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            u = {(v >= 0xD800 && v <= 0xDFFF) ? UnitKind::Surrogate : UnitKind::Scalar, v};
            return need + 1;
        }
    }
    u = {UnitKind::Byte, c};
    return 1;
}

bool isEscape(char32_t c) { return c >= ByteEscapeBase && c <= ByteEscapeBase + 0xFF; }

// ---- single-byte tables --------------------------------------------------

struct SingleByteTable {
    std::array<char32_t, 256> toUnicode{};
    std::array<bool, 256> undefined{};
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<unsigned char, 256> utf8Len{};
    std::vector<std::int16_t> fromBmp; // code point -> byte, -1 when none
};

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
            ucnv_toUnicode(conv, &o, buf + 4, &s, s + 1, nullptr, true, &err);
            if (U_SUCCESS(err) && o - buf == 1 && (buf[0] < 0xD800 || buf[0] > 0xDFFF))
                cp = buf[0];
        }
        // Only the first byte of a code point maps back, keeping the inverse exact.
        if (cp < 0x10000 && t->fromBmp[cp] >= 0)
            cp = ByteEscapeBase + b;
        t->undefined[b] = isEscape(cp);
        t->toUnicode[b] = cp;
        t->utf8Len[b] = (unsigned char)putUtf8(t->utf8[b].data(), cp);
        if (cp < 0x10000)
            t->fromBmp[cp] = std::int16_t(b);
    }
    ucnv_close(conv);
    return t;
}

std::shared_ptr<const SingleByteTable> singleByteTable(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const SingleByteTable>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(codePage);
    if (it != cache.end())
        return it->second;
    const char *name = IcuConverterName(codePage);
    std::shared_ptr<const SingleByteTable> t = name ? buildSingleByte(name) : nullptr;
    cache[codePage] = t;
    return t;
}

bool isSingleBytePage(int codePage)
{
    const char *name = IcuConverterName(codePage);
    if (!name)
        return false;
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open(name, &err);
    if (!conv)
        return false;
    const bool single = ucnv_getMaxCharSize(conv) == 1;
    ucnv_close(conv);
    return single;
}

// ---- ICU callbacks for multi-byte pages ----------------------------------

void escapeBytesToU(const void *, UConverterToUnicodeArgs *args, const char *codeUnits, int32_t length,
                    UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *err = U_ZERO_ERROR;
    for (int32_t i = 0; i < length; ++i) {
        const char32_t c = ByteEscapeBase + (unsigned char)codeUnits[i];
        const UChar pair[2] = {UChar(0xD7C0 + (c >> 10)), UChar(0xDC00 | (c & 0x3FF))};
        ucnv_cbToUWriteUChars(args, pair, 2, 0, err);
    }
}

struct FromUContext {
    bool replace = false;
    bool failed = false;
    char32_t failChar = 0;
    std::uint64_t replaced = 0;
};

void escapeBytesFromU(const void *context, UConverterFromUnicodeArgs *args, const UChar *, int32_t,
                      UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    auto *ctx = static_cast<FromUContext *>(const_cast<void *>(context));
    if (isEscape(char32_t(codePoint))) {
        *err = U_ZERO_ERROR;
        const char b = char(codePoint - ByteEscapeBase);
        ucnv_cbFromUWriteBytes(args, &b, 1, 0, err);
        return;
    }
    if (!ctx->replace) {
        ctx->failed = true;
        ctx->failChar = char32_t(codePoint);
        return; // the error stays set, which stops the conversion
    }
    *err = U_ZERO_ERROR;
    ++ctx->replaced;
    ucnv_cbFromUWriteBytes(args, &ReplacementByte, 1, 0, err);
}

} // namespace

// ---- decoder -------------------------------------------------------------

struct TTextDecoder::Impl {
    int encoding = 0;
    int codePage = 0;
    std::shared_ptr<const SingleByteTable> table;
    UConverter *icu = nullptr;
    bool valid = false;
    // UTF-16 carry between pieces
    int pendingByte = -1;
    int pendingHigh = -1;
    std::vector<UChar> ubuf;

    ~Impl()
    {
        if (icu)
            ucnv_close(icu);
    }

    void utf16(const char *bytes, std::size_t n, std::string &out, bool last)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes);
        const std::size_t base = out.size();
        out.resize(base + (n / 2 + 2) * 3 + 4);
        char *o = out.data() + base;
        std::size_t i = 0;
        auto emitUnit = [&](unsigned u) {
            if (pendingHigh >= 0) {
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    o += putUtf8(o, 0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (u - 0xDC00));
                    pendingHigh = -1;
                    return;
                }
                o += putUtf8(o, char32_t(pendingHigh));
                pendingHigh = -1;
            }
            if (u >= 0xD800 && u <= 0xDBFF)
                pendingHigh = int(u);
            else
                o += putUtf8(o, u);
        };
        if (pendingByte >= 0 && n > 0) {
            emitUnit(unsigned(pendingByte) | (unsigned(p[0]) << 8));
            pendingByte = -1;
            i = 1;
        }
        for (; i + 1 < n; i += 2)
            emitUnit(unsigned(p[i]) | (unsigned(p[i + 1]) << 8));
        if (i < n)
            pendingByte = p[i];
        if (last) {
            if (pendingHigh >= 0) {
                o += putUtf8(o, char32_t(pendingHigh));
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

    void multiByte(const char *bytes, std::size_t n, std::string &out, bool last)
    {
        const char *src = bytes;
        const char *end = bytes + n;
        if (ubuf.size() < 65536)
            ubuf.resize(65536);
        for (;;) {
            UChar *target = ubuf.data();
            UErrorCode err = U_ZERO_ERROR;
            ucnv_toUnicode(icu, &target, ubuf.data() + ubuf.size(), &src, end, nullptr, last, &err);
            appendUtf16(ubuf.data(), target, out);
            if (err != U_BUFFER_OVERFLOW_ERROR)
                break;
        }
    }

    static void appendUtf16(const UChar *b, const UChar *e, std::string &out)
    {
        const std::size_t base = out.size();
        out.resize(base + std::size_t(e - b) * 3);
        char *o = out.data() + base;
        for (const UChar *q = b; q < e; ++q) {
            char32_t c = *q;
            if (c >= 0xD800 && c <= 0xDBFF && q + 1 < e && q[1] >= 0xDC00 && q[1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (q[1] - 0xDC00);
                ++q;
            }
            o += putUtf8(o, c);
        }
        out.resize(std::size_t(o - out.data()));
    }
};

TTextDecoder::TTextDecoder(int encoding, int ansiCodePage) : d(std::make_unique<Impl>())
{
    d->encoding = encoding;
    d->codePage = ResolveCodePage(encoding, ansiCodePage);
    if (d->codePage == cpUtf8 || d->codePage == cpUtf16) {
        d->valid = true;
    } else if (isSingleBytePage(d->codePage)) {
        d->table = singleByteTable(d->codePage);
        d->valid = d->table != nullptr;
    } else if (const char *name = IcuConverterName(d->codePage)) {
        UErrorCode err = U_ZERO_ERROR;
        d->icu = ucnv_open(name, &err);
        if (d->icu) {
            ucnv_setToUCallBack(d->icu, escapeBytesToU, nullptr, nullptr, nullptr, &err);
            d->valid = U_SUCCESS(err);
        }
    }
}

TTextDecoder::~TTextDecoder() = default;

bool TTextDecoder::IsValid() const { return d->valid; }

void TTextDecoder::Decode(const char *bytes, std::size_t n, std::string &out, bool last)
{
    if (!d->valid)
        return;
    if (d->codePage == cpUtf8) {
        out.append(bytes, n);
    } else if (d->codePage == cpUtf16) {
        d->utf16(bytes, n, out, last);
    } else if (d->table) {
        const SingleByteTable &t = *d->table;
        const std::size_t base = out.size();
        const std::size_t size = std::size_t(DecodedSize(bytes, n));
        // Room for a whole 4-byte store at the last position.
        out.resize(base + size + 3);
        char *o = out.data() + base;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char b = (unsigned char)bytes[i];
            if (b < 0x80) {
                *o++ = char(b);
            } else {
                std::memcpy(o, t.utf8[b].data(), 4);
                o += t.utf8Len[b];
            }
        }
        out.resize(base + size);
    } else {
        d->multiByte(bytes, n, out, last);
    }
}

std::uint64_t TTextDecoder::DecodedSize(const char *bytes, std::size_t n) const
{
    if (d->codePage == cpUtf8)
        return n;
    if (!d->table)
        return NoOffset;
    std::uint64_t size = 0;
    const auto &len = d->table->utf8Len;
    for (std::size_t i = 0; i < n; ++i)
        size += len[(unsigned char)bytes[i]];
    return size;
}

// ---- encoder -------------------------------------------------------------

struct TTextEncoder::Impl {
    int codePage = 0;
    bool replace = false;
    bool valid = false;
    std::shared_ptr<const SingleByteTable> table;
    UConverter *icu = nullptr;
    FromUContext ctx;
    std::string carry;       // a sequence cut by the end of the last piece
    std::uint64_t fed = 0; // text offset of the current piece's first byte
    std::uint64_t failOffset = NoOffset;
    char32_t failChar = 0;
    std::uint64_t replaced = 0;
    std::vector<UChar> u16;
    std::vector<std::uint32_t> u16Offsets;
    std::vector<char> mb;

    ~Impl()
    {
        if (icu)
            ucnv_close(icu);
    }

    bool fail(std::uint64_t offset, char32_t c)
    {
        failOffset = offset;
        failChar = c;
        return false;
    }

    // Pushes the collected UTF-16 through the converter; false on a failure.
    bool flushIcu(std::string &out, bool flush)
    {
        const UChar *src = u16.data();
        const UChar *end = src + u16.size();
        if (mb.size() < 65536)
            mb.resize(65536);
        for (;;) {
            char *target = mb.data();
            UErrorCode err = U_ZERO_ERROR;
            ucnv_fromUnicode(icu, &target, mb.data() + mb.size(), &src, end, nullptr, flush, &err);
            out.append(mb.data(), std::size_t(target - mb.data()));
            if (ctx.failed) {
                // The source stands just past the failed character.
                std::size_t idx = std::size_t(src - u16.data());
                idx = idx > 0 ? idx - 1 : 0;
                if (idx > 0 && u16[idx] >= 0xDC00 && u16[idx] <= 0xDFFF)
                    --idx;
                failOffset = idx < u16Offsets.size() ? u16Offsets[idx] + fed : fed;
                failChar = ctx.failChar;
                return false;
            }
            if (err != U_BUFFER_OVERFLOW_ERROR)
                break;
        }
        u16.clear();
        u16Offsets.clear();
        return true;
    }

    bool encodePiece(const char *text, std::size_t n, std::string &out, bool last)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(text);
        std::size_t i = 0;
        char *o = nullptr;
        std::size_t base = 0;
        const bool sb = table != nullptr;
        const bool u16le = codePage == cpUtf16;
        if (sb || u16le) {
            base = out.size();
            out.resize(base + (u16le ? n * 2 + 4 : n));
            o = out.data() + base;
        }
        auto finish = [&]() {
            if (o)
                out.resize(std::size_t(o - out.data()));
        };
        while (i < n) {
            if (sb) {
                if (p[i] < 0x80) {
                    *o++ = char(p[i++]);
                    continue;
                }
                if (p[i] >= 0xC2 && p[i] < 0xE0 && i + 1 < n && isCont(p[i + 1])) {
                    const std::int16_t b = table->fromBmp[((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F)];
                    if (b >= 0) {
                        *o++ = char(b);
                        i += 2;
                        continue;
                    }
                }
            }
            Unit u;
            const std::size_t len = nextUnit(p + i, n - i, last, u);
            if (len == 0) {
                carry.assign(text + i, n - i);
                break;
            }
            bool ok = true;
            if (sb) {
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
                } else if (last && i + len == n) {
                    *o++ = char(u.value); // the odd byte that ended the file
                } else {
                    ok = false;
                }
            } else {
                if (u.kind == UnitKind::Scalar) {
                    if (u.value >= 0x10000) {
                        u16.push_back(UChar(0xD7C0 + (u.value >> 10)));
                        u16.push_back(UChar(0xDC00 | (u.value & 0x3FF)));
                        u16Offsets.push_back(std::uint32_t(i));
                        u16Offsets.push_back(std::uint32_t(i));
                    } else {
                        u16.push_back(UChar(u.value));
                        u16Offsets.push_back(std::uint32_t(i));
                    }
                } else {
                    if (!flushIcu(out, false))
                        return false;
                    ok = false;
                }
            }
            if (!ok) {
                if (!replace) {
                    finish();
                    return fail(fed + i, u.kind == UnitKind::Byte ? char32_t(0xFFFD) : u.value);
                }
                ++replaced;
                if (u16le) {
                    *o++ = char(0xFD);
                    *o++ = char(0xFF);
                } else if (sb) {
                    *o++ = ReplacementByte;
                } else {
                    out += ReplacementByte;
                }
            }
            i += len;
        }
        finish();
        if (icu) {
            if (!flushIcu(out, last))
                return false;
            replaced += ctx.replaced;
            ctx.replaced = 0;
        }
        return true;
    }
};

TTextEncoder::TTextEncoder(int encoding, int ansiCodePage, bool replace) : d(std::make_unique<Impl>())
{
    d->codePage = ResolveCodePage(encoding, ansiCodePage);
    d->replace = replace;
    d->ctx.replace = replace;
    if (d->codePage == cpUtf8 || d->codePage == cpUtf16) {
        d->valid = true;
    } else if (isSingleBytePage(d->codePage)) {
        d->table = singleByteTable(d->codePage);
        d->valid = d->table != nullptr;
    } else if (const char *name = IcuConverterName(d->codePage)) {
        UErrorCode err = U_ZERO_ERROR;
        d->icu = ucnv_open(name, &err);
        if (d->icu) {
            ucnv_setFromUCallBack(d->icu, escapeBytesFromU, &d->ctx, nullptr, nullptr, &err);
            d->valid = U_SUCCESS(err);
        }
    }
}

TTextEncoder::~TTextEncoder() = default;

bool TTextEncoder::IsValid() const { return d->valid; }

bool TTextEncoder::Encode(const char *text, std::size_t n, std::string &out, bool last)
{
    if (!d->valid || d->failOffset != NoOffset)
        return false;
    if (d->codePage == cpUtf8) {
        out.append(text, n);
        return true;
    }
    std::string joined;
    if (!d->carry.empty()) {
        // A sequence cut by the end of the last piece continues here.
        joined = std::move(d->carry);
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
    TTextDecoder decoder(encoding, ansiCodePage);
    std::string out;
    const std::uint64_t size = decoder.DecodedSize(bytes.data(), bytes.size());
    if (size != NoOffset)
        out.reserve(std::size_t(size));
    decoder.Decode(bytes.data(), bytes.size(), out, true);
    return out;
}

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

std::string_view ByteOrderMark(int encoding, bool hasUtf8Bom)
{
    if (encoding == cpUtf16)
        return "\xFF\xFE";
    if (encoding == cpUtf8 && hasUtf8Bom)
        return "\xEF\xBB\xBF";
    return {};
}

std::string ReinterpretBytes(std::string_view bytes, int newEncoding, int ansiCodePage)
{
    const std::string_view bom = ByteOrderMark(newEncoding, true);
    if (!bom.empty() && bytes.substr(0, bom.size()) == bom)
        bytes.remove_prefix(bom.size());
    return DecodeBytes(bytes, newEncoding, ansiCodePage);
}

} // namespace tarvel
