// A second start hands its file names to the running editor and ends.

#include "ScriptedServices.h"

#include "app/EditAppIntfs.h"
#include "app/EditorFactory.h"
#include "app/EditorOptions.h"
#include "app/HandOffMessage.h"
#include "app/SingleInstance.h"
#include "app/TarvelMainForm.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

// Each test gets its own socket path in a temporary folder, so servers from earlier tests cannot
// answer.
class TestSingleInstance : public QObject {
    Q_OBJECT

    static constexpr int kShortTimeoutMs = 20;
    // More than the listen backlog of a local server.
    static constexpr int kQueueFillers = 200;
    // The number of processes started together; exactly one of them is expected to keep serving.
    static constexpr int kSimultaneousStarts = 3;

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
    // Reads the global DocumentFactory in tab order.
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
        // A fresh factory per test keeps documents opened by one test out of the next; cleanup
        // releases it.
        DocumentFactory = std::make_shared<TEditorFactory>();
    }
    void cleanup() { DocumentFactory.reset(); }

    void messageKeepsNamesWhole()
    {
        using TStatus = tarvel::THandOffParser::TStatus;
        // Names with a comma, bytes outside ASCII, a space and an empty entry must all come back
        // byte for byte.
        const std::vector<std::string> names = {"/a/b,c.txt", "/\xC3\xBC/\xC3\x9F d.txt", "", "/x"};
        const std::string data = tarvel::EncodeHandOff(names);
        {
            tarvel::THandOffParser parser;
            // Bytes after a complete message are ignored.
            QCOMPARE(parser.Feed(data + "trailing"), TStatus::Complete);
            QCOMPARE(parser.Names(), names);
        }
        {
            // Byte by byte, as a slow peer sends it: more is asked for up to the last byte.
            tarvel::THandOffParser parser;
            for (std::size_t n = 0; n + 1 < data.size(); ++n)
                QCOMPARE(parser.Feed(data.substr(n, 1)), TStatus::NeedMore);
            QCOMPARE(parser.Feed(data.substr(data.size() - 1)), TStatus::Complete);
            QCOMPARE(parser.Names(), names);
        }
        // Even an empty list encodes as a complete message.
        QCOMPARE(tarvel::THandOffParser().Feed(tarvel::EncodeHandOff({})), TStatus::Complete);
    }

    void malformedMessagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const std::string one = tarvel::EncodeHandOff({"a"});
        QByteArray longName(one.data(), qsizetype(one.size()));
        longName[8] = '\x7f'; // a name length far beyond any path
        QByteArray manyNames(one.data(), qsizetype(one.size()));
        manyNames[4] = '\x7f'; // more names than any command line
        // A wrong first byte is enough to refuse, without waiting for more.
        QTest::newRow("stranger, at its first byte") << QByteArray("H");
        QTest::newRow("wrong version") << QByteArray("TRV2");
        QTest::newRow("long name") << longName;
        QTest::newRow("many names") << manyNames;
    }
    void malformedMessagesAreRefused()
    {
        QFETCH(QByteArray, data);
        tarvel::THandOffParser parser;
        QCOMPARE(parser.Feed({data.constData(), std::size_t(data.size())}),
                 tarvel::THandOffParser::TStatus::Malformed);
    }

    void messageSizeIsCapped()
    {
        // Names within their own limits, but too many bytes in all.
        const std::string name(tarvel::MaxHandOffNameBytes, 'n');
        // Adding one to the quotient makes count times the name length exceed
        // MaxHandOffMessageBytes, although each name is at its own limit.
        const std::size_t count = tarvel::MaxHandOffMessageBytes / name.size() + 1;
        const std::string data = tarvel::EncodeHandOff(std::vector<std::string>(count, name));
        tarvel::THandOffParser parser;
        QCOMPARE(parser.Feed(data), tarvel::THandOffParser::TStatus::Malformed);
    }

    void noRunningInstance()
    {
        // With no server on a fresh name, the result is NoInstance.
        QCOMPARE(HandOffToRunningInstance({QStringLiteral("a.txt")}, uniqueSocket()),
                 THandOffResult::NoInstance);
    }

    void staleSocketIsReplaced()
    {
        const QString name = uniqueSocket();
        // An ordinary file left at the socket path stands in the place of a dead socket, and
        // Listen must replace it.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        TInstanceServer server;
        QVERIFY(server.Listen(name));
        // A second server on the same name sees the live one and stays out.
        TInstanceServer second;
        QVERIFY(!second.Listen(name));
        // The socket file is writable by its owner and not by others.
        QVERIFY(QFileInfo(name).permissions() & QFileDevice::WriteOwner);
        QVERIFY(!(QFileInfo(name).permissions() & QFileDevice::WriteOther));
    }

    void busyServerKeepsItsName()
    {
        // A serving instance too busy to take a probe in time (its queue of
        // connections is full) still owns its socket.
        const QString name = uniqueSocket();
        TInstanceServer first;
        QVERIFY(first.Listen(name));
        std::vector<std::unique_ptr<QLocalSocket>> queue;
        // These connections fill the server's queue, so the second server's probe cannot get
        // through in time and must still not treat the socket as dead.
        for (int i = 0; i < kQueueFillers; ++i) {
            queue.push_back(std::make_unique<QLocalSocket>());
            queue.back()->connectToServer(name);
        }
        {
            // Scoped so the refused server is destroyed before the checks, showing that it leaves
            // the live socket in place.
            TInstanceServer second;
            QVERIFY(!second.Listen(name));
        }
        QVERIFY(QFileInfo::exists(name));
        QVERIFY(first.IsListening());
    }

    void silentPeerIsDropped()
    {
        const QString name = uniqueSocket();
        TInstanceServer server;
        server.SetIdleTimeout(kShortTimeoutMs);
        QVERIFY(server.Listen(name));
        QLocalSocket silent, halfway;
        silent.connectToServer(name);
        halfway.connectToServer(name);
        QVERIFY(silent.waitForConnected() && halfway.waitForConnected());
        // Only the first nine bytes of a message: a peer that stops part way is dropped too.
        halfway.write(EncodeFileList({QStringLiteral("/a")}).left(9));
        QTRY_COMPARE(silent.state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(halfway.state(), QLocalSocket::UnconnectedState);
    }

    void messageWaitsForItsReceiver()
    {
        // Files that arrive while the window is still being built are opened
        // once it listens, not acknowledged and dropped.
        const QString name = uniqueSocket();
        TInstanceServer server;
        QVERIFY(server.Listen(name));
        QLocalSocket peer;
        peer.connectToServer(name);
        QVERIFY(peer.waitForConnected());
        // Sent before anything is connected to filesReceived.
        peer.write(EncodeFileList({QStringLiteral("/early.txt")}));
        QVERIFY(peer.waitForBytesWritten());
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // Nothing is acknowledged while there is no receiver.
        QCOMPARE(peer.bytesAvailable(), 0);
        QStringList received;
        connect(&server, &TInstanceServer::filesReceived, this,
                [&received](const QStringList &names) { received += names; });
        QTRY_COMPARE(received, QStringList({QStringLiteral("/early.txt")}));
        // Once the names are delivered, the peer gets its one-byte acknowledgement.
        QTRY_COMPARE(peer.bytesAvailable(), 1);
    }

    void serverThatNeverAnswersLetsTheStartOpenItself()
    {
        const QString name = uniqueSocket();
        QLocalServer mute; // accepts and never acknowledges
        QVERIFY(mute.listen(name));
        // The mute server accepts but never writes back, so the caller gets NotAcknowledged after
        // the short timeout and opens the files itself.
        QCOMPARE(HandOffToRunningInstance({QStringLiteral("a.txt")}, name, kShortTimeoutMs),
                 THandOffResult::NotAcknowledged);
    }

    void laterInstanceServesWhenTheFirstEnds()
    {
        const QString name = uniqueSocket();
        auto first = std::make_unique<TInstanceServer>();
        QVERIFY(first->Listen(name));
        TInstanceServer second;
        second.ServeWhenFree(name);
        // The name is still held by the first server, so the second only waits.
        QVERIFY(!second.IsListening());
        first.reset();
        // QTRY keeps running the event loop, which lets the second server notice the freed name.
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
        // HandOffToRunningInstance blocks until it is acknowledged, so it runs on its own thread
        // while QTRY spins the main loop that the server and the form live on.
        std::thread sender([&] { result = int(HandOffToRunningInstance({comma, open, second}, name)); });
        QTRY_VERIFY(result != -1);
        sender.join();
        QCOMPARE(THandOffResult(result.load()), THandOffResult::Delivered);
        // The already open file was activated, not opened twice.
        QCOMPARE(openNames(), QStringList({open, comma, second}));
        // Tab 2 is the last name sent, so that file ends up active even though the already open
        // one was activated on the way.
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
        // The variable points the child at this test's server, and the offscreen platform lets it
        // start without a display.
        env.insert(QStringLiteral("TARVEL_INSTANCE_SOCKET"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        // The relative name is expanded against this folder, the child's working directory.
        second.setWorkingDirectory(dir.path());
        second.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel"),
                     {first, QStringLiteral("rel,ative.txt")});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The first name is an absolute path and the second is expanded in the child's folder,
        // each opened once and in order.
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
        // The socket file appearing is the sign that the first process is serving.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name), 30000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel"), {writeFile("two.txt")});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        // The second start handed its file over and exited, while the first keeps running.
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }

    void startsAtTheSameMomentShareOneWindow()
    {
        // Each start names its own file; one serves, the others hand theirs
        // to it and end (exit code 0 only once the server has opened them).
        const QString name = uniqueSocket();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEL_INSTANCE_SOCKET"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kSimultaneousStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(env);
            starts.back()->setProgram(QStringLiteral(TARVEL_BIN_DIR "/tarvel"));
            starts.back()->setArguments({writeFile(QStringLiteral("start%1.txt").arg(i))});
        }
        for (auto &start : starts)
            start->start();
        auto finished = [&] {
            return std::count_if(starts.begin(), starts.end(), [](const auto &p) {
                return p->state() == QProcess::NotRunning;
            });
        };
        // All but one start end; the one left running is the server.
        QTRY_COMPARE_WITH_TIMEOUT(finished(), kSimultaneousStarts - 1, 30000);
        for (auto &start : starts) {
            // Only the processes that ended are checked; each must exit normally with code 0.
            if (start->state() == QProcess::NotRunning) {
                QCOMPARE(start->exitStatus(), QProcess::NormalExit);
                QCOMPARE(start->exitCode(), 0);
            }
        }
        for (auto &start : starts) {
            // The serving process never ends by itself, so every process is killed here.
            start->kill();
            start->waitForFinished();
        }
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
