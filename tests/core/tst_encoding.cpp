/*
 * Tests the encoding layer. It covers guessing an encoding from a byte sample, decoding bytes to
 * UTF-8 and encoding them back for each supported encoding, decoders and encoders fed in pieces,
 * reading bytes as another encoding whole or in blocks, the Cyrillic translation tables, the
 * charset table, and text-file reads and writes under size limits. Most cases are round trips:
 * bytes read with DecodeBytes or TTextDecoder must come back unchanged from EncodeText or
 * TTextEncoder. So escaped malformed and undefined bytes are part of the contract. An encoding is
 * an integer passed with an ANSI code page, which the windows (0) and dos (1) choices are resolved
 * against.
 */
#include "base/AtomicFile.h"
#include "encoding/CharsetInfo.h"
#include "encoding/Convert.h"
#include "encoding/CyrillicTables.h"
#include "encoding/Detect.h"
#include "encoding/Encodings.h"
#include "encoding/TextBlocks.h"
#include "encoding/TextFile.h"

#include <QtTest>

using namespace tarvel;

namespace {

// Turns a hex literal into raw bytes; QByteArray::fromHex skips characters that are not hex
// digits, so callers may space out the groups.
std::string hex(const char *h) { return QByteArray::fromHex(h).toStdString(); }

// Builds a 256-byte string holding each byte value once, in order from 0 to 255, so substr(0, 128)
// is exactly the ASCII range.
std::string allBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += char(b);
    return s;
}

// Wraps a literal in std::string so that size() counts UTF-8 bytes, the unit in which
// FindUnencodable reports offsets.
std::string ru(const char *s) { return std::string(s); }

// The round-trip cases need the decoded text to be valid UTF-8 even where the input held bytes the
// page leaves undefined.
bool validUtf8(const std::string &s) { return QUtf8StringView(s).isValidUtf8(); }

} // namespace

// Each private slot is a Qt Test case; a slot with a _data twin runs once per row added there and
// reads the columns with QFETCH.
class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    // Columns: the raw file bytes, the encoding the detector should answer and whether it should
    // report a UTF-8 byte-order mark.
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");

        // The sample rows only hold together if DetectSampleSize is 2048: "я" after 2048 ASCII
        // bytes is unseen (answer 0), but the same letter starting at byte 2047 is cut by the
        // sample and seen (answer 65001).
        const QByteArray ascii2048(2048, 'a');
        const QByteArray ya = QByteArray::fromHex("d18f"); // "я" in UTF-8
        QTest::newRow("empty") << QByteArray() << 0 << false;
        // Only the little-endian mark gives 1200; the big-endian row below falls back to 0.
        QTest::newRow("utf16 le bom") << QByteArray::fromHex("fffe41004200") << 1200 << false;
        QTest::newRow("utf16 be bom is not utf16") << QByteArray::fromHex("feff00410042") << 0 << false;
        QTest::newRow("utf8 bom then ascii") << QByteArray::fromHex("efbbbf6869") << 65001 << true;
        QTest::newRow("utf8 without bom") << QByteArray("caf\xc3\xa9") << 65001 << false;
        QTest::newRow("pure ascii") << QByteArray("hello\n") << 0 << false;
        QTest::newRow("utf8 after the sample") << ascii2048 + ya << 0 << false;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80" "b") << 0 << false;
        QTest::newRow("fe byte") << QByteArray("\xfe") << 0 << false;
        // A five-byte lead with its four continuation bytes is accepted as UTF-8, not checked
        // against the four-byte limit.
        QTest::newRow("five-byte form passes") << QByteArray::fromHex("f8 88 80 80 80") << 65001 << false;
        // A letter cut by the end of the sample: the file goes on, so it counts.
        QTest::newRow("cut letter, file goes on") << QByteArray(2047, 'a') + ya + "tail" << 65001 << false;
        // The same cut in a file that ends there: a broken sequence, then DOS markers decide.
        QTest::newRow("cut letter at end of file") << QByteArray(10, 'a') + QByteArray::fromHex("d0") << 0 << false;
        // 2046 ASCII bytes, then a three-byte lead followed by a byte that is not a continuation:
        // the sequence is broken inside the sample, so the file still going on does not rescue it.
        QTest::newRow("cut with a wrong byte") << QByteArray(2046, 'a') + QByteArray::fromHex("e041") + "x" << 0
                                               << false;
        // One high byte after ASCII is enough for the DOS answer here; the last row's text,
        // without such marker bytes, stays at 0.
        QTest::newRow("1251 with (R) sign is dos") << QByteArray("Brand\xae") << 1 << false;
        QTest::newRow("866 text is dos") << QByteArray::fromHex("afe0a8a2a5e2") << 1 << false;
        // The explicit length 4 keeps the NUL at index 2, which ends the DOS scan before 0xAE at
        // index 3 is seen.
        QTest::newRow("zero byte stops the dos scan") << QByteArray("ab\0\xae", 4) << 0 << false;
        QTest::newRow("1251 text without markers") << QByteArray::fromHex("cff0e8e2e5f2") << 0 << false;
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        // Only the first DetectSampleSize bytes go in as the sample, but the whole size is passed
        // too, so the detector can tell a sample that cuts a letter from a file that ends there.
        const std::size_t n = std::min<std::size_t>(bytes.size(), DetectSampleSize);
        const TDetectedEncoding d = DetectEncoding(bytes.constData(), n, std::uint64_t(bytes.size()));
        QCOMPARE(d.Encoding, encoding);
        QCOMPARE(d.HasUtf8Bom, bom);
    }

    void looksLikeUtf8Rules()
    {
        // Empty input is neither UTF-8 nor DOS Cyrillic, so an empty file is never guessed as
        // either.
        QVERIFY(!LooksLikeUtf8("", 0));
        QVERIFY(!LooksLikeUtf8("\xc3", 1));
        // The third argument false says more bytes follow the sample, so an incomplete trailing
        // sequence passes; by default the sample is the whole file and the same byte fails.
        QVERIFY(LooksLikeUtf8("\xc3", 1, false)); // cut, but the file goes on
        QVERIFY(LooksLikeUtf8("\xe2\x82", 2, false));
        // A wrong continuation byte fails even when the file goes on.
        QVERIFY(!LooksLikeUtf8("\xe2\x41", 2, false));
        QVERIFY(!LooksLikeDosCyrillic("", 0));
    }

    // A Russian phrase in each of the eight encodings reads back as itself and
    // writes back the same bytes.
    void russianInEveryEncoding_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // Each row's bytes decode, with ANSI page 1251, to the phrase written in the UTF-8 row.
        QTest::newRow("windows") << 0 << QByteArray::fromHex("a8ebeae02c20f1fae5f8fc20f9e821");
        QTest::newRow("dos") << 1 << QByteArray::fromHex("f0abaaa02c20e1eaa5e8ec20e9a821");
        QTest::newRow("koi8-r") << 20866 << QByteArray::fromHex("b3cccbc12c20d3dfc5dbd820ddc921");
        // The KOI8-R bytes serve the KOI8-U row too, because this phrase decodes identically in
        // both pages.
        QTest::newRow("koi8-u") << 21866 << QByteArray::fromHex("b3cccbc12c20d3dfc5dbd820ddc921");
        QTest::newRow("iso 8859-5") << 28595 << QByteArray::fromHex("a1dbdad02c20e1ead5e8ec20e9d821");
        QTest::newRow("mac") << 10007 << QByteArray::fromHex("ddebeae02c20f1fae5f8fc20f9e821");
        // Little-endian units with no byte-order mark: DecodeBytes takes them without one and
        // EncodeText writes none, or the comparison below would fail.
        QTest::newRow("utf-16")
            << 1200 << QByteArray::fromHex("01043b043a0430042c00200041044a04350448044c042000490438042100");
        QTest::newRow("utf-8") << 65001 << QByteArray("Ёлка, съешь щи!");
    }
    void russianInEveryEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        const std::string text = DecodeBytes(bytes.toStdString(), encoding, 1251);
        QCOMPARE(QString::fromStdString(text), QStringLiteral("Ёлка, съешь щи!"));
        std::string back;
        // false makes the encoder fail rather than substitute; the phrase fits every encoding, so
        // Ok must hold.
        QVERIFY(EncodeText(text, encoding, 1251, false, back).Ok);
        QCOMPARE(QByteArray::fromStdString(back), bytes);
    }

    // Every byte value survives a read and a write in every single-byte page,
    // undefined ones included, and the text in between is valid UTF-8.
    void allByteValuesRoundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("ansi");
        for (int e : {20866, 21866, 28595, 10007})
            QTest::addRow("%d", e) << e << 1251;
        for (const TCharsetInfo &c : CharsetInfos) {
            // The double-byte pages 932, 936, 949 and 950 are exercised by randomBytesRoundTrip
            // instead; every other charset runs twice, as windows (0) and as dos (1) over its
            // page.
            if (c.CodePage == 932 || c.CodePage == 936 || c.CodePage == 949 || c.CodePage == 950)
                continue;
            QTest::addRow("windows %d", c.CodePage) << 0 << c.CodePage;
            QTest::addRow("dos of %d", c.CodePage) << 1 << c.CodePage;
        }
    }
    void allByteValuesRoundTrip()
    {
        QFETCH(int, encoding);
        QFETCH(int, ansi);
        const std::string bytes = allBytes();
        const std::string text = DecodeBytes(bytes, encoding, ansi);
        QVERIFY(validUtf8(text));
        // Bytes 0 to 127 decode to themselves, so the text's first 128 bytes equal the input's.
        QCOMPARE(text.substr(0, 128), bytes.substr(0, 128)); // ASCII stays ASCII
        std::string back;
        QVERIFY(EncodeText(text, encoding, ansi, false, back).Ok);
        // Equality here means undefined bytes were carried through the text in escaped form and
        // restored by the encoder.
        QCOMPARE(back, bytes);
    }

    // Random bytes, read and written in pieces, come back unchanged.
    void randomBytesRoundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("ansi");
        for (int ansi : {932, 936, 949, 950, 1258})
            QTest::addRow("windows %d", ansi) << 0 << ansi;
        QTest::newRow("utf-16") << 1200 << 1252;
        QTest::newRow("utf-8") << 65001 << 1252;
        QTest::newRow("koi8-u") << 21866 << 1251;
    }
    void randomBytesRoundTrip()
    {
        QFETCH(int, encoding);
        QFETCH(int, ansi);
        // A fixed seed makes every run see the same 300 inputs, so a failure can be repeated.
        QRandomGenerator rng(7);
        for (int round = 0; round < 300; ++round) {
            // Lengths 0 to 79, so some rounds use empty input.
            std::string bytes(rng.bounded(80), '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            // Pieces of 1 to 7 bytes cut multi-byte sequences and UTF-16 units at every offset.
            const std::size_t piece = 1 + rng.bounded(7);
            TTextDecoder dec(encoding, ansi);
            std::string text;
            // The i == 0 clause makes empty input still get one Decode call, with zero bytes and
            // the last flag set; the break below stops it there.
            for (std::size_t i = 0; i < bytes.size() || i == 0; i += piece) {
                // The inner min keeps the subtraction from wrapping below zero for empty input;
                // for 10 bytes in pieces of 4, n is 4, 4 and then 2.
                const std::size_t n = std::min(piece, bytes.size() - std::min(i, bytes.size()));
                // The last flag is set on the piece that reaches the end, so the decoder flushes
                // any partial sequence it still holds.
                dec.Decode(bytes.data() + i, n, text, i + piece >= bytes.size());
                if (bytes.empty())
                    break;
            }
            std::string back;
            QVERIFY(EncodeText(text, encoding, ansi, false, back).Ok);
            // Hex forms are compared so a failure prints readable bytes.
            QCOMPARE(QByteArray::fromStdString(back).toHex(), QByteArray::fromStdString(bytes).toHex());
        }
    }

    void multiByteRoundTripWithBrokenBytes()
    {
        // Shift-JIS "日本" then a lone lead byte, a lone trail-range byte and 0xFF.
        const std::string bytes = hex("93fa967b") + "x" + hex("81") + "\n" + hex("a0ff") + "end";
        const std::string text = DecodeBytes(bytes, 0, 932);
        QVERIFY(validUtf8(text));
        // Only the start is checked as text; the broken bytes after "x" may take any escaped form
        // as long as the encoder restores them.
        QVERIFY(QString::fromStdString(text).startsWith(QStringLiteral("日本x")));
        std::string back;
        QVERIFY(EncodeText(text, 0, 932, false, back).Ok);
        QCOMPARE(back, bytes);
    }

    void utf8KeepsMalformedBytes()
    {
        // Two bytes invalid as leads, a lone lead, an encoded surrogate, a cut three-byte sequence
        // and a NUL followed by one more byte.
        const std::string bytes = "ok \xff\xfe bad \xc3 cut \xed\xa0\x80 sur \xe2\x82" + std::string("\0z", 2);
        const std::string text = DecodeBytes(bytes, 65001, 1252);
        // UTF-8 decoding passes every byte through unchanged rather than substituting U+FFFD.
        QCOMPARE(text, bytes);
        std::string back;
        QVERIFY(EncodeText(text, 65001, 1252, false, back).Ok);
        QCOMPARE(back, bytes);
    }

    void utf16KeepsEverything()
    {
        // A pair, a lone high and a lone low surrogate, a zero unit, and an odd last byte.
        for (const char *odd : {"", "41", "c8"}) {
            const std::string bytes = hex("3dd8 00de 41 00 00d8 42 00 00dc 00 00 0d 00 0a 00") + hex(odd);
            const std::string text = DecodeBytes(bytes, 1200, 1252);
            // The surrogate pair becomes the four UTF-8 bytes of U+1F600 at the start of the text.
            QVERIFY(QString::fromStdString(text.substr(0, 4)) == QStringLiteral("\U0001F600"));
            std::string back;
            QVERIFY(EncodeText(text, 1200, 1252, false, back).Ok);
            QCOMPARE(QByteArray::fromStdString(back).toHex(), QByteArray::fromStdString(bytes).toHex());
            // The end told by an empty last piece still keeps the odd byte.
            TTextEncoder encoder(1200, 1252, false);
            std::string pieces;
            // All the text goes in with the last flag clear, so the encoder may keep the odd
            // trailing byte pending.
            QVERIFY(encoder.Encode(text.data(), text.size(), pieces, false));
            // An empty final call with the last flag set must flush that pending byte.
            QVERIFY(encoder.Encode(text.data(), 0, pieces, true));
            QCOMPARE(QByteArray::fromStdString(pieces).toHex(), QByteArray::fromStdString(bytes).toHex());
        }
    }

    // Pieces cut anywhere give the same result as one piece.
    void piecewiseEqualsWhole_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("ansi");
        QTest::newRow("utf-16") << 1200 << 1252;
        QTest::newRow("koi8-r") << 20866 << 1251;
        QTest::newRow("shift-jis") << 0 << 932;
        QTest::newRow("windows-1251") << 0 << 1251;
    }
    void piecewiseEqualsWhole()
    {
        QFETCH(int, encoding);
        QFETCH(int, ansi);
        // Holds Cyrillic, CJK and an emoji, not all of which fit every tested page, and multi-byte
        // sequences that pieces of 2, 3 or 5 bytes cut.
        const std::string text = "Ёжик в тумане, 日本 \xF0\x9F\x98\x80 end";
        std::string whole;
        // true replaces characters the target can't hold, so Ok holds for every row; the piecewise
        // output must match even the replacements.
        const bool ok = EncodeText(text, encoding, ansi, true, whole).Ok;
        QVERIFY(ok);
        for (std::size_t piece : {1, 2, 3, 5}) {
            TTextEncoder enc(encoding, ansi, true);
            std::string out;
            // The last flag goes on the piece that reaches the end; earlier pieces may end inside
            // a UTF-8 sequence, which the encoder must carry over.
            for (std::size_t i = 0; i < text.size(); i += piece)
                QVERIFY(enc.Encode(text.data() + i, std::min(piece, text.size() - i), out,
                                   i + piece >= text.size()));
            QCOMPARE(out, whole);

            TTextDecoder dec(encoding, ansi);
            std::string back;
            for (std::size_t i = 0; i < whole.size(); i += piece)
                dec.Decode(whole.data() + i, std::min(piece, whole.size() - i), back, i + piece >= whole.size());
            // The decoder fed the same pieces must agree with one whole DecodeBytes call.
            QCOMPARE(back, DecodeBytes(whole, encoding, ansi));
        }
    }

    // Long runs of ASCII mixed with high bytes, over many of the decoder's
    // internal slices: the whole, byte by byte and the size count agree.
    void singleBytePagesOnLongText()
    {
        QRandomGenerator rng(11);
        std::string bytes;
        // About 200000 bytes: runs of 0 to 23 copies of one lowercase letter, each run followed by
        // one byte from 0x80 to 0xFF.
        while (bytes.size() < 200000) {
            bytes.append(rng.bounded(24), char('a' + rng.bounded(26)));
            bytes += char(0x80 + rng.bounded(128));
        }
        // 866 is passed as the encoding number itself, not reached through dos (1).
        for (int encoding : {0, 20866, 866, 28595, 10007}) {
            TTextDecoder whole(encoding, 1251), single(encoding, 1251);
            std::string text, bytewise;
            whole.Decode(bytes.data(), bytes.size(), text, true);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                single.Decode(bytes.data() + i, 1, bytewise, i + 1 == bytes.size());
            // DecodedSize must predict the decoded length exactly without producing the text.
            QCOMPARE(text.size(), std::size_t(whole.DecodedSize(bytes.data(), bytes.size())));
            QVERIFY2(text == bytewise, qPrintable(QString::number(encoding)));
            // Sizes counted sixteen bytes at a time: runs of letters only, of
            // every byte value, and lengths that end inside a block.
            std::string mixed;
            for (int b = 0xC0; b < 0x100; ++b)
                mixed += char(b);
            for (int b = 0; b < 0x100; ++b)
                mixed += char(b);
            // mixed holds 320 bytes (64 from 0xC0 up, then all 256); lengths 0, 7, …, 315 end at
            // many offsets inside the sixteen-byte blocks.
            for (std::size_t n = 0; n < mixed.size(); n += 7) {
                std::string part;
                // A fresh decoder for each length, so no state from an earlier call leaks in.
                TTextDecoder(encoding, 1251).Decode(mixed.data(), n, part, true);
                QCOMPARE(std::size_t(whole.DecodedSize(mixed.data(), n)), part.size());
            }
            std::string back;
            QVERIFY(EncodeText(text, encoding, 1251, false, back).Ok);
            QVERIFY2(back == bytes, qPrintable(QString::number(encoding)));
        }
    }

    void unencodableText()
    {
        const std::string text = ru("Цена 5€, ок");
        char32_t c = 0;
        // The offset is in bytes: four Cyrillic letters of two bytes each, a space and a digit
        // make 10. The code point goes into c.
        QCOMPARE(FindUnencodable(text, 20866, 1251, &c), std::uint64_t(ru("Цена 5").size()));
        QCOMPARE(c, char32_t(0x20AC));
        QCOMPARE(FindUnencodable(text, 0, 1251), NoOffset); // 1251 has the euro
        QCOMPARE(FindUnencodable(text, 1200, 1251), NoOffset);
        // Offset 0 because the first letter, Ц, already fails.
        QCOMPARE(FindUnencodable(text, 0, 1252, &c), std::uint64_t(0)); // no Cyrillic in 1252
        // "ok " is 3 bytes, so the digit's offset is 3.
        QCOMPARE(FindUnencodable(ru("ok ١"), 0, 932), std::uint64_t(3)); // Arabic digit in Shift-JIS

        std::string out;
        TEncodeResult r = EncodeText(text, 20866, 1251, false, out);
        QVERIFY(!r.Ok);
        out.clear();
        // With replacement on, the one character KOI8-R can't hold becomes "?" and Replaced counts
        // it.
        r = EncodeText(text, 20866, 1251, true, out);
        QVERIFY(r.Ok);
        QCOMPARE(r.Replaced, std::uint64_t(1));
        QCOMPARE(QString::fromStdString(DecodeBytes(out, 20866, 1251)), QStringLiteral("Цена 5?, ок"));
        out.clear();
        r = EncodeText("a\xff" "b", 1200, 1251, true, out); // a malformed byte inside UTF-16 text
        // The malformed byte becomes U+FFFD in the UTF-16 output (fd ff little-endian) instead of
        // being kept as a raw byte.
        QCOMPARE(QByteArray::fromStdString(out).toHex(), QByteArray("6100fdff6200"));
        // An escaped undefined byte of one page is not a character of another.
        const std::string undefined1253 = DecodeBytes(hex("d2"), 0, 1253);
        // An escaped byte undefined in 1253 still counts as encodable back into 1253.
        QCOMPARE(FindUnencodable(undefined1253, 0, 1253), NoOffset);
        QCOMPARE(FindUnencodable(undefined1253, 0, 1252), std::uint64_t(0));
    }

    // The classic tables give the Russian alphabet exactly as the converters do.
    void cyrillicTablesMatchConverters()
    {
        QString alphabet = QStringLiteral("Ёё");
        for (char16_t c = u'А'; c <= u'я'; ++c)
            alphabet += QChar(c);
        // Ё and ё plus the 64 letters from А to я make 66.
        QCOMPARE(alphabet.size(), 66);
        for (int cp : {28595, 20866, 21866, 10007}) {
            const TTranslationTable *table = CyrillicTable(cp);
            QVERIFY(table);
            QString seen;
            for (int b = 0x80; b < 256; ++b) {
                // Decodes each high byte on its own in page cp, then skips any that don't give a
                // letter of the alphabet.
                const QString letter = QString::fromStdString(DecodeBytes(std::string(1, char(b)), cp, 1251));
                if (!alphabet.contains(letter))
                    continue;
                seen += letter;
                const QString viaTable =
                    QString::fromStdString(DecodeBytes(std::string(1, char((*table)[b])), 0, 1251));
                QVERIFY2(viaTable == letter, qPrintable(QStringLiteral("%1 byte %2").arg(cp).arg(b, 0, 16)));
            }
            // 66 letter hits per page.
            QCOMPARE(seen.size(), 66);
        }
        const TTranslationTable koi = InvertTable(*CyrillicTable(20866));
        // Inverting the table swaps index and value: table[0x9D] is 0xA4, so the inverse at 0xA4
        // is 0x9D.
        QCOMPARE(int((*CyrillicTable(20866))[0x9D]), 0xA4);
        QCOMPARE(int(koi[0xA4]), 0x9D);
        QCOMPARE(int(koi[0x88]), 0); // no KOI8-R byte shows as the euro
        // ASCII maps to itself.
        QCOMPARE(int(koi[0x41]), 0x41);
        // 1251 has no translation table; CyrillicTable returns null for it.
        QVERIFY(!CyrillicTable(1251));
    }

    void reinterpretDropsTheNewByteOrderMark()
    {
        // A UTF-8 or UTF-16 target drops its leading byte-order mark; under windows with 1252 the
        // same three bytes read as three Latin characters.
        QCOMPARE(ReinterpretBytes(hex("efbbbf") + "hi", 65001, 1252), std::string("hi"));
        QCOMPARE(ReinterpretBytes(hex("fffe6800"), 1200, 1252), std::string("h"));
        QCOMPARE(ReinterpretBytes(hex("efbbbf"), 0, 1252), std::string("ï»¿"));
        // Reading UTF-8 bytes as KOI8-R garbles them; reading them back restores them.
        const std::string bytes = "Привет";
        // UTF-8 bytes read as KOI8-R give other text; encoding that text back to KOI8-R restores
        // the original bytes exactly.
        const std::string koi = ReinterpretBytes(bytes, 20866, 1251);
        std::string back;
        QVERIFY(EncodeText(koi, 20866, 1251, false, back).Ok);
        QCOMPARE(ReinterpretBytes(back, 65001, 1251), bytes);
    }

    // The streamed form gives what ReinterpretBytes gives, whatever the block
    // size, with sequences cut between blocks and a byte-order mark in front.
    void streamedReinterpretEqualsWhole()
    {
        const std::string text = "Ёжик в тумане, \xD0\x96 жЖ end\n";
        std::vector<std::pair<std::string, std::string>> sources;
        for (int from : AllEncodings) {
            std::string bytes(ByteOrderMark(from, true));
            // EncodeText appends to bytes after the mark that ByteOrderMark wrote, so every source
            // starts with its encoding's mark, if it has one.
            QVERIFY(EncodeText(text, from, 1251, true, bytes).Ok);
            sources.emplace_back(std::to_string(from), bytes);
        }
        // Ends with a lone UTF-8 lead byte, checking a sequence cut by the end of the input.
        sources.emplace_back("cut utf-8 tail", "\xD0\x96\xD0");
        sources.emplace_back("empty", "");
        for (const auto &[name, bytes] : sources) {
            for (int to : AllEncodings) {
                // The reference result from the one-call form.
                const std::string whole = ReinterpretBytes(bytes, to, 1251);
                for (std::size_t blockSize : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                                              std::size_t(1) << 20}) {
                    std::string joined;
                    std::uint64_t hint = NoOffset;
                    std::size_t blocks = 0;
                    const TReinterpretResult r = ReinterpretBytesBlocks(
                        bytes, to, 1251, blockSize,
                        [&](std::string &block) {
                            joined += block;
                            block.clear();
                            ++blocks;
                            return true;
                        },
                        [&](std::uint64_t size) { hint = size; });
                    const QByteArray where = QByteArray::fromStdString(name) + " to " + QByteArray::number(to) +
                                             " in blocks of " + QByteArray::number(qulonglong(blockSize));
                    QVERIFY2(!r.Stopped && !r.TooLarge, where);
                    QVERIFY2(joined == whole, where);
                    // Small blocks come one by one, not gathered into one.
                    QVERIFY2(blocks >= whole.size() / (blockSize * 4), where);
                    // Apart from UTF-16 targets and output of one byte or less, the hint must be
                    // exact; otherwise it must at least be set and cover the output.
                    if (whole.size() > 1 && to != cpUtf16)
                        QVERIFY2(hint == whole.size(), where);
                    else if (!whole.empty())
                        QVERIFY2(hint != NoOffset && hint >= whole.size(), where);
                }
            }
        }
    }

    // A sink that says stop ends the stream at once; a text over the limit
    // sends nothing beyond it.
    void streamedReinterpretStops()
    {
        const std::string bytes(1000, 'x');
        std::size_t calls = 0;
        TReinterpretResult r = ReinterpretBytesBlocks(bytes, cpWindows, 1251, 10, [&](std::string &block) {
            block.clear();
            // The sink returns false on its third call; the stream must stop right there,
            // reporting Stopped, with calls at exactly 3.
            return ++calls < 3;
        });
        QVERIFY(r.Stopped);
        QCOMPARE(calls, std::size_t(3));

        std::uint64_t got = 0;
        r = ReinterpretBytesBlocks(
            bytes, cpUtf8, 1251, 10,
            [&](std::string &block) {
                got += block.size();
                block.clear();
                return true;
            },
            {}, 500);
        QVERIFY(r.TooLarge);
        QVERIFY(got <= 500);
    }

    void charsetTableAndOemPages()
    {
        // 14 charsets, first 1256 and last named "Western European".
        QCOMPARE(int(CharsetInfos.size()), 14);
        QCOMPARE(CharsetInfos.front().CodePage, 1256);
        QCOMPARE(QString(CharsetInfos.back().Name), QStringLiteral("Western European"));
        for (const TCharsetInfo &c : CharsetInfos) {
            // Each page must build a valid decoder both as windows (0) and as dos (1).
            QVERIFY2(TTextDecoder(0, c.CodePage).IsValid(), c.Name);
            QVERIFY2(TTextDecoder(1, c.CodePage).IsValid(), c.Name);
        }
        // dos over 1251 resolves to 866 and over 1256 to 720; 932 resolves to itself, and (0, 0)
        // falls back to 1252.
        QCOMPARE(ResolveCodePage(1, 1251), 866);
        QCOMPARE(ResolveCodePage(1, 1256), 720);
        QCOMPARE(ResolveCodePage(1, 932), 932);
        QCOMPARE(ResolveCodePage(0, 0), 1252);
    }

    void fileReadAndWrite()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("t.txt").toStdString();
        std::string error;
        // A Unix file keeps its LF; UTF-8 keeps its byte-order mark.
        const std::string text = "первая\nвторая\n";
        // true here yields the EF BB BF prefix checked below.
        QVERIFY(WriteTextFile(path, text, 65001, true, 1251, false, error));
        std::string read;
        TTextFileInfo info;
        // DetectEncodingOnRead makes the reader guess, and it must find UTF-8 with its mark.
        QVERIFY(ReadTextFile(path, DetectEncodingOnRead, 1251, read, info, error));
        QCOMPARE(info.Encoding, 65001);
        QVERIFY(info.HasUtf8Bom);
        QCOMPARE(read, text);
        std::string bytes;
        QVERIFY(ReadFileBytes(path, bytes, error));
        QCOMPARE(bytes, "\xEF\xBB\xBF" + text);

        // Text the encoding cannot hold leaves the file alone.
        QVERIFY(!WriteTextFile(path, "€", 20866, false, 1251, false, error));
        QVERIFY(ReadFileBytes(path, bytes, error));
        QCOMPARE(bytes, "\xEF\xBB\xBF" + text);

        // A large single-byte file crosses many read pieces.
        std::string big;
        // 300000 times 4 bytes is 1.2 MB of DOS text.
        for (int i = 0; i < 300000; ++i)
            big += "\xa6\xe0\x0d\x0a"; // 866: "жр" CR LF
        QVERIFY(WriteTextFile(path, DecodeBytes(big, 1, 1251), 1, false, 1251, false, error));
        std::uint64_t hinted = 0;
        read.clear();
        // The streamed overload hands decoded text to the sink and reports a size hint, which must
        // equal the total delivered.
        QVERIFY(ReadTextFile(
            path, DetectEncodingOnRead, 1251, [&](const char *p, std::size_t n) { read.append(p, n); }, info, error,
            [&](std::uint64_t size) { hinted = size; }));
        // The CR LF pairs and high bytes are detected as DOS text.
        QCOMPARE(info.Encoding, 1);
        QCOMPARE(hinted, std::uint64_t(read.size()));
        std::string back;
        QVERIFY(EncodeText(read, 1, 1251, false, back).Ok);
        QVERIFY(back == big);

        // Into one string, the text outgrowing the file's size; ASCII runs of
        // every length between letters, across read pieces.
        std::string mixed;
        // About 3 MiB: runs of 0 to 40 copies of a letter, each followed by the two high bytes.
        for (int i = 0; mixed.size() < (3u << 20); ++i)
            mixed += std::string(std::size_t(i % 41), char('a' + i % 26)) + "\xa6\xe0";
        QVERIFY(WriteFileBytes(path, mixed, error));
        std::string whole;
        // Encoding 1 is forced here, with no detection.
        QVERIFY(ReadTextFile(path, 1, 1251, whole, info, error));
        QVERIFY(whole == DecodeBytes(mixed, 1, 1251));

        // A missing file fails and fills error.
        QVERIFY(!ReadTextFile(dir.filePath("missing").toStdString(), DetectEncodingOnRead, 1251, read, info, error));
        QVERIFY(!error.empty());
        // A directory path fails too.
        QVERIFY(!ReadTextFile(dir.path().toStdString(), DetectEncodingOnRead, 1251, read, info, error));
    }

    void tooLargeStopsTheRead_data()
    {
        QTest::addColumn<int>("encoding");
        // The double-byte pages give no size hint, so only counting stops them.
        for (int cp : {932, 936, 949, 950, 20866, 1, 65001, 1200})
            QTest::newRow(std::to_string(cp).c_str()) << cp;
    }
    void tooLargeStopsTheRead()
    {
        QFETCH(int, encoding);
        QTemporaryDir dir;
        const std::string path = dir.filePath("big.txt").toStdString();
        std::string text;
        // 200000 lines of 13 bytes give 2,600,000 bytes, far above the limit.
        for (int i = 0; i < 200000; ++i)
            text += "line of text\n"; // 2.6 MB: several read pieces
        std::string error;
        // The ASCII text is written in each encoding under test.
        QVERIFY(WriteTextFile(path, text, encoding, false, 1251, false, error));

        constexpr std::uint64_t limit = 100000;
        std::uint64_t received = 0, hinted = 0;
        TTextFileInfo info;
        const auto sink = [&](const char *, std::size_t n) { received += n; };
        const auto hint = [&](std::uint64_t size) { hinted = size; };
        // With a limit of 100000 the read fails, sets TooLarge and names the cause in error.
        QVERIFY(!ReadTextFile(path, encoding, 1251, sink, info, error, hint, limit));
        QVERIFY(info.TooLarge);
        QVERIFY(error.find("too large") != std::string::npos);
        // Neither the text delivered nor the size hint may exceed the limit.
        QVERIFY(received <= limit);
        QVERIFY(hinted <= limit);

        // At the limit exactly the text is read whole.
        received = 0;
        // text.size() is the decoded UTF-8 size, 2,600,000 bytes for this ASCII text; a limit
        // equal to it must let the read finish.
        QVERIFY(ReadTextFile(path, encoding, 1251, sink, info, error, hint, text.size()));
        QVERIFY(!info.TooLarge);
        QCOMPARE(received, std::uint64_t(text.size()));
    }
};

// Supplies main with a QCoreApplication, as the tests need no GUI.
QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
