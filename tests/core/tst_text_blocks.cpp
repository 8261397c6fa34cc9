// Reading a file's text in blocks and counting its line breaks, as the
// editor's background load does.
#include "base/LineBreaks.h"
#include "encoding/Encodings.h"
#include "encoding/TextFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvel;

class TestTextBlocks : public QObject {
    Q_OBJECT
private slots:
    void blocksMakeTheText_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("blockSize");
        // UTF-8 is read straight into the blocks, the pages through a decoder;
        // a block smaller than the detection sample comes whole all the same.
        QTest::newRow("utf-8 tiny blocks") << int(cpUtf8) << false << 7;
        QTest::newRow("utf-8 with bom") << int(cpUtf8) << true << 4096;
        QTest::newRow("utf-16 odd blocks") << int(cpUtf16) << false << 333;
        QTest::newRow("koi8-r") << 20866 << false << 1000;
        QTest::newRow("one block") << int(cpUtf8) << false << (64 << 20);
    }
    void blocksMakeTheText()
    {
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(int, blockSize);
        QTemporaryDir dir;
        const std::string path = dir.filePath("t.txt").toStdString();
        std::string text;
        for (int i = 0; i < 3000; ++i)
            text += "строка " + std::to_string(i) + "\r\n";
        std::string error;
        QVERIFY(WriteTextFile(path, text, encoding, bom, 1251, false, error));

        std::string joined;
        std::vector<std::size_t> sizes;
        std::uint64_t hint = 0;
        TTextFileInfo info;
        QVERIFY(ReadTextFileBlocks(
            path, encoding, 1251, std::size_t(blockSize),
            [&](std::string &block) {
                sizes.push_back(block.size());
                joined += block;
                block.clear();
                return true;
            },
            info, error, [&](std::uint64_t size) { hint = size; }));
        QCOMPARE(joined, text);
        // Exact for the pages, however late it came; a bound for UTF-16.
        QVERIFY(encoding == int(cpUtf16) ? hint >= text.size() : hint == text.size());
        QCOMPARE(info.HasUtf8Bom, bom);
        // Every block but the last holds at least what was asked for.
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
            QVERIFY(sizes[i] >= std::size_t(blockSize));
    }

    void sinkStopsTheRead()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("t.txt").toStdString();
        const std::string text(100000, 'x');
        std::string error;
        QVERIFY(WriteTextFile(path, text, cpUtf8, false, 1251, false, error));
        int blocks = 0;
        TTextFileInfo info;
        QVERIFY(!ReadTextFileBlocks(
            path, cpUtf8, 1251, 4096,
            [&](std::string &block) {
                block.clear();
                return ++blocks < 3;
            },
            info, error));
        QVERIFY(info.Stopped);
        QVERIFY(!info.TooLarge);
        QCOMPARE(blocks, 3);
        QVERIFY(!error.empty());
    }

    void lineBreaksCounted()
    {
        // Bytes one bit away from CR and LF, and those with the high bit set,
        // must not count; lengths cross the word size.
        std::string text;
        for (int i = 0; i < 1500; ++i) {
            text += char(i % 256);
            if (i % 7 == 0)
                text += "\r\n";
            text += "\x8A\x8D\x0B\x0C\x09";
        }
        // Past 255 vector steps too, where the lane counters are summed.
        for (std::size_t start : {0, 1, 3}) {
            for (std::size_t n = 0; n + start <= text.size(); n += 97) {
                const auto expected = std::count(text.begin() + long(start), text.begin() + long(start + n), '\n') +
                                      std::count(text.begin() + long(start), text.begin() + long(start + n), '\r');
                QCOMPARE(CountLineBreakBytes(text.data() + start, n), std::uint64_t(expected));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextBlocks)
#include "tst_text_blocks.moc"
