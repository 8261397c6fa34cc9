/*
 * Checks two shell helpers: QtFilterList, which turns bar-separated filter strings into Qt name
 * filters, and TUntitledNumbers, which hands out the lowest free number for untitled documents.
 */
#include "app/Services.h"
#include "app/UntitledNumbers.h"

#include <QTest>

class TestShellHelpers : public QObject {
    Q_OBJECT
private slots:
    void filterList_data();
    void filterList();
    void untitledNumbers();
};

void TestShellHelpers::filterList_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all files") << "All files|*.*|" << QStringList{"All files (*)"};
    QTest::newRow("several masks")
        << "C/C++ files (*.c,*.h)|*.c;*.h|Text|*.txt|"
        << QStringList{"C/C++ files (*.c,*.h) (*.c *.h)", "Text (*.txt)"};
    // A final pair without its closing bar is still read, and semicolons between masks become
    // spaces.
    QTest::newRow("no closing bar") << "Pascal|*.pas;*.dpr" << QStringList{"Pascal (*.pas *.dpr)"};
    // An empty filter falls back to all files.
    QTest::newRow("empty") << "" << QStringList{"All files (*)"};
}

void TestShellHelpers::filterList()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtFilterList(filter), expected);
}

void TestShellHelpers::untitledNumbers()
{
    TUntitledNumbers numbers;
    for (int i = 1; i <= 40; ++i)
        QCOMPARE(numbers.Acquire(), i); // grows past the first 32
    numbers.Release(5);
    numbers.Release(33);
    // Neither 0 nor 1000 was ever handed out, and releasing them leaves the numbers in use
    // unchanged, as the next acquires show.
    numbers.Release(0);
    numbers.Release(1000);
    QCOMPARE(numbers.Acquire(), 5);
    QCOMPARE(numbers.Acquire(), 33);
    // The freed 5 and 33 are reused lowest first, and only then does counting continue past 40.
    QCOMPARE(numbers.Acquire(), 41);
}

QTEST_MAIN(TestShellHelpers)
#include "tst_shell_helpers.moc"
