// The Cyrillic code-page guess over prose kept apart from the text its table
// was counted from, cut into files of several sizes and written in each page.
#include "TestFiles.h"
#include "encoding/Convert.h"
#include "encoding/CyrillicGuess.h"
#include "encoding/Encodings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

using tarvel::GuessedCyrillicPages;

// The value EncodeText and DecodeBytes take as encoding. The 1251 and 866 pages go through the
// cpWindows and cpDos kinds, and every other page is its own value.
int EncodingOfPage(int codePage)
{
    return codePage == tarvel::cpWindows1251 ? tarvel::cpWindows
           : codePage == tarvel::cpDos866    ? tarvel::cpDos
                                             : codePage;
}

// The text in the page; what the page cannot hold becomes '?'.
std::string InPage(const std::string &utf8, int codePage)
{
    std::string out;
    tarvel::EncodeText(utf8, EncodingOfPage(codePage), tarvel::cpWindows1251, true, out);
    return out;
}

std::string HeldOut(const char *name)
{
    // A missing file gives an empty string, which the tests reject with QVERIFY.
    QFile file(QStringLiteral(TARVEL_TEST_DATA "/cyrillic/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Pieces of the given length starting at each line of the text (the whole
// text when it is shorter).
std::vector<std::string> Pieces(const std::string &bytes, std::size_t length)
{
    std::vector<std::string> pieces;
    // Each piece starts at a line start. The loop stops at the first piece that would run past the
    // end, unless no piece has been taken yet. For example, 250 bytes with lines at 0 and 100 and
    // length 200 give one piece at 0, since 100 + 200 > 250.
    for (std::size_t at = 0; at < bytes.size();) {
        if (at + length > bytes.size() && !pieces.empty())
            break;
        pieces.push_back(bytes.substr(at, length));
        const std::size_t next = bytes.find('\n', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return pieces;
}

struct TTally {
    int right = 0, total = 0;
    // An empty tally counts as fully right, so a size with no pieces never lowers a share.
    double Share() const { return total ? double(right) / total : 1.0; }
};

} // namespace

class TestCyrillicGuess : public QObject {
    Q_OBJECT
private slots:
    void heldOutProseInEveryPage_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *name : {"ru.txt", "uk.txt", "be.txt", "mixed.txt"})
            QTest::newRow(name) << name;
    }

    // Files of 200 bytes or more: at least 99 % right in every page.
    void heldOutProseInEveryPage()
    {
        QFETCH(QString, file);
        const std::string text = HeldOut(file.toUtf8().constData());
        QVERIFY(!text.empty());
        std::map<std::size_t, TTally> bySize;
        int wrongOffers = 0;
        // Every page the guesser can answer is tried, each with the same prose.
        for (const int page : GuessedCyrillicPages) {
            const std::string bytes = InPage(text, page);
            for (const std::size_t length : {std::size_t(50), std::size_t(100), std::size_t(200), std::size_t(300),
                                             std::size_t(500), std::size_t(1000), bytes.size()}) {
                // The whole text in its page is also tried as one piece.
                for (const std::string &piece : Pieces(bytes, length)) {
                    const tarvel::TCyrillicGuess guess = tarvel::GuessCyrillicPage(piece);
                    // Text read in its own page is never offered another.
                    if (piece.size() >= 200 && tarvel::GuessBeatsPage(guess, page))
                        ++wrongOffers;
                    // Sizes above 1000 are keyed as 1000, so whole-text pieces longer than that
                    // share one bucket with the 1000-byte pieces.
                    TTally &tally = bySize[std::min<std::size_t>(length, 1000)];
                    ++tally.total;
                    if (guess.CodePage == page)
                        ++tally.right;
                    else if (piece.size() >= 200)
                        qInfo("%s as %d read as %d (%.2f vs %.2f): %.60s", qPrintable(file), page, guess.CodePage,
                              guess.Score, guess.ScoreOf(page), tarvel::DecodeBytes(piece, EncodingOfPage(page), 1251).c_str());
                }
            }
        }
        TTally long_;
        for (const auto &[length, tally] : bySize) {
            qInfo("%s, %zu bytes: %d of %d right", qPrintable(file), length, tally.right, tally.total);
            // Only buckets of 200 bytes or more count toward the 99 % check. Shorter pieces are
            // logged but not required to pass.
            if (length >= 200) {
                long_.right += tally.right;
                long_.total += tally.total;
            }
        }
        QVERIFY2(long_.Share() >= 0.99, qPrintable(QString("%1 of %2").arg(long_.right).arg(long_.total)));
        QCOMPARE(wrongOffers, 0);
    }

    // Ukrainian letters survive in the pages that have them.
    void ukrainianLetters()
    {
        const std::string text = "Ґанок, їжак, Євген і її подвір'я: ґудзик, їхні пісні, єдність і воля.";
        // Only pages that can hold the Ukrainian letters are tried, so none of them are lost to
        // '?'.
        for (const int page : {tarvel::cpWindows1251, int(tarvel::cpMacCyrillic), int(tarvel::cpIso8859_5)}) {
            const tarvel::TCyrillicGuess guess = tarvel::GuessCyrillicPage(InPage(text, page));
            QCOMPARE(guess.CodePage, page);
            QVERIFY(guess.LooksCyrillic);
        }
    }

    // Text in a Latin page, or in the page it is read in, is offered nothing.
    void noOfferWithoutReason()
    {
        std::string western;
        // Western European text encoded in the 1252 page through the cpWindows kind.
        tarvel::EncodeText("Café crème à la façade, naïve Größe, übermäßig schöne Straße, señor año, déjà vu.",
                           tarvel::cpWindows, 1252, true, western);
        const tarvel::TCyrillicGuess latin = tarvel::GuessCyrillicPage(western);
        QVERIFY(!tarvel::GuessBeatsPage(latin, 1252));

        // Russian prose in KOI8-R: the guess must not beat its own page. It must beat 1251 and
        // 1252, where the same bytes read wrong.
        const std::string russian = InPage(HeldOut("ru.txt"), int(tarvel::cpKoi8R));
        const tarvel::TCyrillicGuess guess = tarvel::GuessCyrillicPage(russian);
        QVERIFY(!tarvel::GuessBeatsPage(guess, tarvel::cpKoi8R));
        QVERIFY(tarvel::GuessBeatsPage(guess, tarvel::cpWindows1251));
        QVERIFY(tarvel::GuessBeatsPage(guess, 1252));
        // Pure ASCII says nothing.
        QCOMPARE(tarvel::GuessCyrillicPage("plain ASCII text").CodePage, 0);
    }

    void cliPrintsPageNameScoreAndPath()
    {
        QTemporaryDir dir;
        const QString koi = dir.filePath("letter.txt"), utf8 = dir.filePath("utf8.txt");
        QFile k(koi), u(utf8);
        QVERIFY(k.open(QIODevice::WriteOnly) && u.open(QIODevice::WriteOnly));
        const std::string russian = HeldOut("ru.txt");
        k.write(QByteArray::fromStdString(InPage(russian, int(tarvel::cpKoi8R))));
        u.write(QByteArray::fromStdString(russian));
        k.close();
        u.close();
        // Two files in one run: the KOI8-R one gets a guess, and the UTF-8 one gets none.
        const testfiles::CliRun run = testfiles::runCli({"detect", "--guess", koi, utf8});
        QCOMPARE(run.code, 0);
        // Each file gives one tab-separated line with page number, page name, a negative score
        // with three decimals, and the path. A file with no guess shows dashes in the first three
        // fields.
        const QRegularExpression expected(
            QStringLiteral("^20866\tKOI8-R\t-\\d+\\.\\d{3}\t%1\n-\t-\t-\t%2\n$")
                .arg(QRegularExpression::escape(koi), QRegularExpression::escape(utf8)));
        QVERIFY2(expected.match(QString::fromUtf8(run.out)).hasMatch(), run.out.constData());
        // "--guess" with no files is a usage error and exits with code 2.
        QCOMPARE(testfiles::runCli({"detect", "--guess"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCyrillicGuess)
#include "tst_cyrillic_guess.moc"
