// Golden token dumps: every file under tests/data/tokens/ (other than the
// *.tokens and *.hgl files) is scanned with the highlighter the editor would
// pick for its name, after reading <file>.hgl as that highlighter's settings
// file when there is one, and the dump must equal <file>.tokens beside it.
// Run with TARVEL_UPDATE_GOLDEN=1 to (re)write the golden files.
#include "highlight/HighlighterBase.h"
#include "highlight/TokenDump.h"

#include "highlighters/HighlighterCatalogue.h"
#include "settings/IniFile.h"

#include <memory>

#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace tarvel;

class TestTokenDumps : public QObject {
    Q_OBJECT
private slots:
    void golden_data()
    {
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(TARVEL_TEST_DATA "/tokens"), QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.endsWith(QLatin1String(".tokens")) && !f.endsWith(QLatin1String(".hgl")))
                files << f;
        }
        files.sort();
        for (const QString &f : files)
            QTest::newRow(qPrintable(QDir(QStringLiteral(TARVEL_TEST_DATA "/tokens")).relativeFilePath(f))) << f;
    }
    void golden()
    {
        QFETCH(QString, path);
        static THighlighterCatalogue catalogue;
        // Settings change the instance: such a file gets a catalogue of its own.
        const QString settings = path + ".hgl";
        std::unique_ptr<THighlighterCatalogue> own;
        if (QFile::exists(settings))
            own = std::make_unique<THighlighterCatalogue>();
        TCustomHighlighter *hl = (own ? *own : catalogue).PickHighlighterByName(path.toStdString());
        QVERIFY2(hl, qPrintable("no highlighter for " + path));
        if (own) {
            TIniFile ini;
            QVERIFY(ini.Load(settings.toStdString()));
            hl->ReadSettings(ini);
        }

        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        const std::string dump = DumpTokens(*hl, std::string_view(text.constData(), std::size_t(text.size())));

        QFile golden(path + ".tokens");
        if (qEnvironmentVariableIntValue("TARVEL_UPDATE_GOLDEN")) {
            QVERIFY(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(dump.data(), qint64(dump.size()));
            return;
        }
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable("missing " + golden.fileName()));
        const QByteArray expected = golden.readAll();
        if (expected != QByteArray::fromStdString(dump)) {
            // Point at the first differing line rather than dumping both files.
            const QList<QByteArray> want = expected.split('\n');
            const QList<QByteArray> got = QByteArray::fromStdString(dump).split('\n');
            for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
                const QByteArray w = i < want.size() ? want[i] : "<end>";
                const QByteArray g = i < got.size() ? got[i] : "<end>";
                if (w != g)
                    QFAIL(qPrintable(QStringLiteral("dump line %1: expected '%2', got '%3'")
                                         .arg(i + 1)
                                         .arg(QString::fromUtf8(w), QString::fromUtf8(g))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTokenDumps)
#include "tst_tokendumps.moc"
