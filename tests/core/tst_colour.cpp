/*
 * Checks that the red, green and blue parts packed by rgbColor read back through their accessors.
 * It also checks that isSystemColor tells clWindowText from clNone.
 */
#include "highlight/Colour.h"

#include <QtTest>

class TestColour : public QObject {
    Q_OBJECT
private slots:
    void components()
    {
        const tarvel::TColor c = tarvel::rgbColor(1, 2, 3);
        QCOMPARE(tarvel::colorRed(c), 1u);
        QCOMPARE(tarvel::colorGreen(c), 2u);
        QCOMPARE(tarvel::colorBlue(c), 3u);
        QVERIFY(tarvel::isSystemColor(tarvel::clWindowText));
        QVERIFY(!tarvel::isSystemColor(tarvel::clNone));
    }
};

QTEST_GUILESS_MAIN(TestColour)
#include "tst_colour.moc"
