// A second start hands its file names to the running editor and ends.

#include "ScriptedServices.h"

#include "app/EditAppIntfs.h"
#include "app/EditorFactory.h"
#include "app/EditorOptions.h"
#include "app/SingleInstance.h"
#include "app/TarvelMainForm.h"

#include <QLocalServer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    int serial = 0;

    QString uniqueSocket() { return dir.filePath(QStringLiteral("sock%1").arg(++serial)); }
    QString writeFile(const QString &name)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x\n");
        return f.fileName();
    }
    QStringList openNames() const
    {
        QStringList names;
        for (int i = 0; i < DocumentFactory->DocumentCount(); ++i)
            names << DocumentFactory->DocumentAt(i)->FileName();
        return names;
    }

private slots:
    void init()
    {
        EditorOptions = TEditorOptions();
        DocumentFactory = std::make_shared<TEditorFactory>();
    }
    void cleanup() { DocumentFactory.reset(); }

    void fileListKeepsNamesWhole()
    {
        const QStringList names = {QStringLiteral("/a/b,c.txt"), QStringLiteral("/ü/ß d.txt"),
                                   QString(), QStringLiteral("/x")};
        const QByteArray data = EncodeFileList(names);
        QStringList decoded;
        bool malformed = true;
        QVERIFY(DecodeFileList(data, decoded, &malformed));
        QCOMPARE(decoded, names);
        // Every cut short of the end asks for more bytes.
        for (int n = 0; n < data.size(); ++n) {
            QVERIFY(!DecodeFileList(data.left(n), decoded, &malformed));
            QVERIFY(!malformed);
        }
        QVERIFY(!DecodeFileList(QByteArray("HELLO WORLD"), decoded, &malformed));
        QVERIFY(malformed);
        QByteArray huge = EncodeFileList({QStringLiteral("a")});
        huge[8] = '\x7f'; // a name length far beyond any path
        QVERIFY(!DecodeFileList(huge, decoded, &malformed));
        QVERIFY(malformed);
    }

    void noRunningInstance()
    {
        QVERIFY(!HandOffToRunningInstance({QStringLiteral("a.txt")}, uniqueSocket()));
    }

    void staleSocketIsReplaced()
    {
        const QString name = uniqueSocket();
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        TInstanceServer server;
        QVERIFY(server.Listen(name));
        // A second server on the same name sees the live one and stays out.
        TInstanceServer second;
        QVERIFY(!second.Listen(name));
        QVERIFY(QFileInfo(name).permissions() & QFileDevice::WriteOwner);
        QVERIFY(!(QFileInfo(name).permissions() & QFileDevice::WriteOther));
    }

    void laterInstanceServesWhenTheFirstEnds()
    {
        const QString name = uniqueSocket();
        auto first = std::make_unique<TInstanceServer>();
        QVERIFY(first->Listen(name));
        TInstanceServer second;
        second.ServeWhenFree(name);
        QVERIFY(!second.IsListening());
        first.reset();
        QTRY_VERIFY(second.IsListening());
    }

    void handOffOpensInOrderAndWaits()
    {
        TScriptedServices services;
        TTarvelMainForm form;
        const QString name = uniqueSocket();
        TInstanceServer server;
        QVERIFY(server.Listen(name));
        connect(&server, &TInstanceServer::filesReceived, &form, &TTarvelMainForm::ReceiveFiles);

        const QString open = writeFile("open.txt");
        form.OpenDocument(open, false);
        const QString comma = writeFile("a,b.txt"), second = writeFile("second.txt");

        std::atomic<int> result{-1};
        std::thread sender([&] {
            result = HandOffToRunningInstance({comma, open, second}, name) ? 1 : 0;
        });
        QTRY_VERIFY(result != -1);
        sender.join();
        QCOMPARE(result.load(), 1);
        // The already open file was activated, not opened twice.
        QCOMPARE(openNames(), QStringList({open, comma, second}));
        QCOMPARE(form.pctrlMain->currentIndex(), 2);
    }

    void secondStartOfTheProgram()
    {
        TScriptedServices services;
        TTarvelMainForm form;
        const QString name = uniqueSocket();
        TInstanceServer server;
        QVERIFY(server.Listen(name));
        connect(&server, &TInstanceServer::filesReceived, &form, &TTarvelMainForm::ReceiveFiles);
        const QString first = writeFile("first.txt");
        writeFile("rel,ative.txt");

        // Started in another folder with a relative name: expanded there.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEL_INSTANCE_SOCKET"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(dir.path());
        second.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel"),
                     {first, QStringLiteral("rel,ative.txt")});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(openNames(), QStringList({first, dir.filePath(QStringLiteral("rel,ative.txt"))}));
    }

    void programServesLaterStarts()
    {
        const QString name = uniqueSocket();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEL_INSTANCE_SOCKET"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel"), {writeFile("one.txt")});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), 30000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel"), {writeFile("two.txt")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
