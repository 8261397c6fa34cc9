/*
 * Checks EditorFont and FixedPitchFamilies against the fonts installed on the machine running the
 * test. Whatever family is asked for, the resulting font must resolve to a fixed-pitch face at the
 * requested point size. An absent family must fall back to the desktop's fixed-width system font,
 * and an installed fixed-pitch family must be kept. The family list must hold only fixed-pitch
 * entries, each once, in case-insensitive order. Cases that depend on what is installed skip
 * instead of failing when the machine cannot show them.
 */
#include "app/EditorFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class TestEditorFont : public QObject
{
    Q_OBJECT
private slots:
    void neverProportional_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("default face, absent on Debian") << QStringLiteral("Courier New");
        QTest::newRow("unknown face") << QStringLiteral("No Such Face Tarvel");
        QTest::newRow("proportional face") << QStringLiteral("DejaVu Sans");
        QTest::newRow("empty name") << QString();
    }
    void neverProportional()
    {
        QFETCH(QString, family);
        const QFont font = EditorFont(family, 12);
        // QFontInfo reports the face actually matched, not the one requested, so this holds for
        // the unknown and empty names too; the matched family is printed on failure.
        QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(QFontInfo(font).family()));
        QCOMPARE(font.pointSize(), 12);
    }

    // Not a metric lookalike (the default face is Nimbus Mono PS through
    // fontconfig on Debian), but the desktop's own fixed-width face.
    void absentFaceGivesDesktopFixedFace_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("default face") << QStringLiteral("Courier New");
        QTest::newRow("unknown face") << QStringLiteral("No Such Face Tarvel");
    }
    void absentFaceGivesDesktopFixedFace()
    {
        QFETCH(QString, family);
        // EditorFont keeps an installed face, so comparing with the desktop's fixed font only
        // means something when the family is missing.
        if (QFontDatabase::hasFamily(family))
            QSKIP("the face is installed here");
        const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        QCOMPARE(QFontInfo(EditorFont(family, 10)).family(), desktop);
    }

    void installedFaceIsKept()
    {
        const QStringList families = FixedPitchFamilies();
        if (families.isEmpty())
            QSKIP("no fixed-pitch face installed");
        QCOMPARE(QFontInfo(EditorFont(families.first(), 10)).family(), families.first());
    }

    void familyListHoldsFixedPitchOnceSorted()
    {
        const QStringList families = FixedPitchFamilies();
        // A set drops duplicates, so equal sizes mean every family appears once.
        QCOMPARE(QSet<QString>(families.begin(), families.end()).size(), families.size());
        for (const QString &family : families)
            QVERIFY2(QFontDatabase::isFixedPitch(family), qPrintable(family));
        QStringList sorted = families;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(families, sorted);
    }
};

QTEST_MAIN(TestEditorFont)
#include "tst_editor_font.moc"
