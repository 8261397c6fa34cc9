/*
 * Tests the editor options dialog with Qt Test, first on its own against a fresh highlighter
 * catalogue and then through the main window's Tools > Options action. TestOptionsDialog builds
 * each dialog over a member TEditorOptions and catalogue, drives its widgets as a user would, and
 * checks what accept or reject leaves in the options, the live highlighters and the .hgl settings
 * files. Colour picks, message answers and file names are queued in TScriptedServices before the
 * dialog asks for them, and it records file requests, messages and opened URLs for checking
 * afterwards. TestOptionsCommand opens a C++ file in a started main form and works inside the
 * modal dialog to check that open documents follow the changes. main runs both suites under one
 * QApplication.
 */
#include "MainFormTestEnv.h"
#include "app/CodeEdit.h"
#include "app/CommandsDataModule.h"
#include "app/HighlighterLexer.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterSQL.h"
#include "settings/IniFile.h"
#include "settings/ui/ColorBox.h"
#include "settings/ui/OptionsColorsPage.h"
#include "settings/ui/OptionsDialog.h"
#include "settings/ui/OptionsGeneralPage.h"
#include "settings/ui/OptionsSyntaxPage.h"
#include "settings/ui/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tarvel;

namespace {

// Value stored by the "Red" entry; as the custom row shows, with 0x123456 in RGB stored as
// 0x563412, red sits in the low byte.
constexpr TColor Red = 0x0000FF;
// Value the "system" row of schemeColoursRoundTrip expects the "Highlight" entry to store.
constexpr TColor Highlight = static_cast<TColor>(0xFF00000Du);

// Picks an entry of a colour box as the user would.
void Choose(TColorBox *box, const QString &name)
{
    const int index = box->findText(name);
    // A failed QVERIFY2 here returns only from the helper; the failure is still recorded, but the
    // calling test keeps running.
    QVERIFY2(index >= 0, qPrintable(name));
    box->setCurrentIndex(index);
    // setCurrentIndex does not raise activated, which Qt emits only for user picks, so it is
    // emitted by hand to run the box's pick handling, including the custom colour request.
    emit box->activated(index);
}

// Makes the row with exactly this text current; with duplicate texts, the first match wins.
void SelectRow(QListWidget *list, const QString &name)
{
    const auto items = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    list->setCurrentItem(items.first());
}

// Changing the index emits currentIndexChanged, which switches the language that the syntax page
// edits.
void SelectLanguage(TOptionsDialog &d, const QString &language)
{
    const int index = d.Syntax->cbHighlighter->findText(language);
    QVERIFY2(index >= 0, qPrintable(language));
    d.Syntax->cbHighlighter->setCurrentIndex(index);
}

// Settings file of one highlighter instance, e.g. "HlCpp" gives <folder>/HlCpp.hgl.
QString HglPath(const QString &instance)
{
    return TSettingsStore::HighlighterSettingsFolder(false) + QLatin1Char('/') + instance + QStringLiteral(".hgl");
}

} // namespace

// Each test function gets a new temporary directory, catalogue and scripted services from init, so
// nothing written or changed carries over to the next test.
class TestOptionsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<THighlighterCatalogue> catalogue;
    // Queued answers and records of dialog requests; cleanup requires its unexpected count to be
    // zero.
    std::unique_ptr<TScriptedServices> scripted;
    std::unique_ptr<QTemporaryDir> dir;
    // Edited in place by each dialog, so tests read it after accept or reject.
    TEditorOptions options;

    // Valid only between init and cleanup, because catalogue is replaced each test.
    TCustomHighlighter *Cpp() const { return catalogue->FindInstance("HlCpp"); }
    // The dialog edits options and the catalogue directly; active is the language the syntax page
    // shows first.
    std::unique_ptr<TOptionsDialog> Open(TCustomHighlighter *active)
    {
        return std::make_unique<TOptionsDialog>(options, *catalogue, active);
    }

private slots:
    // Qt Test runs this before every test function.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Set before the catalogue is built and before any settings are read or written, so
        // everything lands in this test's temporary directory.
        qputenv("TARVEL_SETTINGS_DIR", dir->path().toLocal8Bit());
        catalogue = std::make_unique<THighlighterCatalogue>();
        scripted = std::make_unique<TScriptedServices>();
        // The member outlives single tests, so it is reset to defaults here.
        options = TEditorOptions();
    }
    void cleanup()
    {
        // Checked before the services are destroyed, so a test that left a request without a
        // queued answer fails.
        QCOMPARE(scripted->unexpected, 0);
        scripted.reset();
        catalogue.reset();
    }

    // Each checkbox is found by object name and tied to its field through a pointer to member, so
    // one loop can set, check and click all sixteen.
    void generalTabRoundTrip()
    {
        struct TCheck {
            const char *box;
            bool TEditorOptions::*field;
        };
        const TCheck checks[] = {
            {"chbExpandTabs", &TEditorOptions::ExpandTabs},
            {"chbPersistentBlocks", &TEditorOptions::PersistentBlocks},
            {"chbAutoIndent", &TEditorOptions::AutoIndent},
            {"chbCursorBeyondEOL", &TEditorOptions::CursorBeyondEOL},
            {"chbLockEditROFiles", &TEditorOptions::LockEditROFiles},
            {"chbWarnEditROFiles", &TEditorOptions::WarnEditROFiles},
            {"chbSearchTextAtCaret", &TEditorOptions::SearchTextAtCaret},
            {"chbVerticalBlocks", &TEditorOptions::VerticalBlocks},
            {"chbStorePos", &TEditorOptions::StorePosition},
            {"chbMatchingBrackets", &TEditorOptions::HighlightMatchingBrackets},
            {"chbAutoCloseTags", &TEditorOptions::AutoCloseTags},
            {"chkWarnClosingMultiTabs", &TEditorOptions::WarnWhenClosingMultiTabs},
            {"chbAutoSave", &TEditorOptions::AutoSave},
            {"chbGutterVisible", &TEditorOptions::GutterVisible},
            {"chbShowLineNums", &TEditorOptions::GutterShowLineNums},
            {"chbUseINI", &TEditorOptions::UseIni},
        };
        // Every switch shows its field and stores the opposite once clicked.
        for (const TCheck &c : checks)
            options.*c.field = !(TEditorOptions().*c.field);
        // These numbers must come back as the text of their widgets.
        options.TabSize = 3;
        options.GutterDigitCount = 6;
        options.AutoSaveInterval = 17;
        options.FontSize = 14;
        auto d = Open(nullptr);
        for (const TCheck &c : checks) {
            auto *box = d->findChild<QCheckBox *>(QLatin1String(c.box));
            QVERIFY2(box, c.box);
            QVERIFY2(box->isChecked() == options.*c.field, c.box);
            box->click();
        }
        // Tab size and digit count are line edits compared as text; the interval is a spin box and
        // the font size an editable combo.
        QCOMPARE(d->General->edTabSize->text(), QStringLiteral("3"));
        QCOMPARE(d->General->edGutterDigitCount->text(), QStringLiteral("6"));
        QCOMPARE(d->General->edAutoSaveInterval->value(), 17);
        QCOMPARE(d->General->cbFontSize->currentText(), QStringLiteral("14"));
        d->General->edTabSize->setText(QStringLiteral("5"));
        // The blanks around 2 are accepted and stored as 2.
        d->General->edGutterDigitCount->setText(QStringLiteral(" 2 "));
        d->General->edAutoSaveInterval->setValue(9);
        d->General->cbFontSize->setEditText(QStringLiteral("21"));
        // accept is what copies the widgets back into options.
        d->accept();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Each field was set to the opposite of its default and then clicked once, so after OK
        // every field must be back at its default.
        for (const TCheck &c : checks)
            QVERIFY2(options.*c.field == TEditorOptions().*c.field, c.box);
        QCOMPARE(options.TabSize, 5);
        QCOMPARE(options.GutterDigitCount, 2);
        QCOMPARE(options.AutoSaveInterval, 9);
        QCOMPARE(options.FontSize, 21);
    }

    // The interval getting focus must tick AutoSave, which starts unticked by default.
    void enteringAutoSaveIntervalTicksAutoSave()
    {
        auto d = Open(nullptr);
        // Focus only reaches a widget of an active window, so the dialog is shown and awaited
        // first.
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QVERIFY(!d->General->chbAutoSave->isChecked());
        d->General->edAutoSaveInterval->setFocus();
        // QTRY_VERIFY polls, since the tick follows a focus event that is handled later.
        QTRY_VERIFY(d->General->chbAutoSave->isChecked());
    }

    // The face list must hold only fixed-pitch families, each once, and no proportional family.
    void faceListHoldsOnlyFixedPitchFaces()
    {
        auto d = Open(nullptr);
        QComboBox *faces = d->General->cbFontName;
        QVERIFY(faces->count() > 0);
        QStringList listed;
        for (int i = 0; i < faces->count(); ++i) {
            const QString face = faces->itemText(i);
            // isFixedPitch is static in Qt 6 and takes the family name directly.
            QVERIFY2(QFontDatabase::isFixedPitch(face), qPrintable(face));
            // One entry per family, whatever foundries ship it.
            QVERIFY2(!face.contains(QStringLiteral(" [")), qPrintable(face));
            QVERIFY2(!listed.contains(face), qPrintable(face));
            listed << face;
        }
        // The reverse check: no proportional family may appear in the list.
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isFixedPitch(family))
                QVERIFY2(!listed.contains(family), qPrintable(family));
    }

    // A stored face missing from the list selects nothing and is shown as the placeholder text.
    void absentFaceSurvivesOk()
    {
        options.FontName = QStringLiteral("No Such Face Mono");
        auto d = Open(nullptr);
        QCOMPARE(d->General->cbFontName->currentIndex(), -1);
        QCOMPARE(d->General->cbFontName->placeholderText(), options.FontName);
        // OK without a pick keeps the missing face instead of blanking it.
        d->accept();
        QCOMPARE(options.FontName, QStringLiteral("No Such Face Mono"));

        // A face the user picks is stored.
        auto again = Open(nullptr);
        // Choosing the first entry must store exactly its text.
        again->General->cbFontName->setCurrentIndex(0);
        const QString picked = again->General->cbFontName->itemText(0);
        again->accept();
        QCOMPARE(options.FontName, picked);
    }

    // Columns: element row, background or foreground box, entry to pick, colour the picker returns
    // (invalid when no picker is used), and value that must be stored.
    void schemeColoursRoundTrip_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QColor>("custom");
        QTest::addColumn<int>("stored");
        QTest::newRow("standard") << int(ceText) << true << "Red" << QColor() << int(Red);
        QTest::newRow("extended") << int(ceGutter) << false << "Money Green" << QColor() << 0xC0DCC0;
        QTest::newRow("system") << int(ceMatchingBrackets) << true << "Highlight" << QColor() << int(Highlight);
        // 0x12, 0x34, 0x56 as red, green, blue is stored as 0x563412.
        QTest::newRow("custom") << int(ceSelectedText) << false << "Custom..." << QColor(0x12, 0x34, 0x56)
                                << 0x563412;
    }
    void schemeColoursRoundTrip()
    {
        QFETCH(int, element);
        QFETCH(bool, background);
        QFETCH(QString, entry);
        QFETCH(QColor, custom);
        QFETCH(int, stored);
        // Only the "Custom..." row queues a colour for the picker.
        if (custom.isValid())
            scripted->colors.push_back(custom);
        auto d = Open(nullptr);
        // Element rows follow the element index order that options.Colors uses.
        d->Colors->lbElement->setCurrentRow(element);
        TColorBox *box = background ? d->Colors->clrBack : d->Colors->clrFore;
        Choose(box, entry);
        // The box reports the new value before OK, and options change only at accept.
        QCOMPARE(box->Selected(), stored);
        d->accept();
        const TElementColors &c = options.Colors[element];
        QCOMPARE(background ? c.Background : c.Foreground, stored);

        // Opened again, the box shows the stored value in its own form.
        auto again = Open(nullptr);
        again->Colors->lbElement->setCurrentRow(element);
        box = background ? again->Colors->clrBack : again->Colors->clrFore;
        QCOMPARE(box->Selected(), stored);
        // The current entry itself holds the stored value, so the box selects it rather than only
        // reporting it.
        QCOMPARE(box->itemData(box->currentIndex()).toInt(), stored);
    }

    void cancelledCustomColourKeepsTheOldOne()
    {
        // An invalid colour queued for the picker.
        scripted->colors.push_back(QColor()); // the colour dialog is cancelled
        auto d = Open(nullptr);
        Choose(d->Colors->clrBack, QStringLiteral("Custom..."));
        // The background of the text element stays at its default, listed as "Window".
        QCOMPARE(d->Colors->clrBack->Selected(), TEditorOptions().Colors[ceText].Background);
        QCOMPARE(d->Colors->clrBack->currentText(), QStringLiteral("Window"));
    }

    // 0x010203 is in no entry, so it is shown as a custom entry with its bytes reversed into
    // #RRGGBB order, #030201, and kept unchanged through OK.
    void storedColourOutsideTheListShowsAsCustom()
    {
        options.Colors[ceText].Background = 0x010203;
        auto d = Open(nullptr);
        QCOMPARE(d->Colors->clrBack->currentText(), QStringLiteral("Custom (#030201)"));
        d->accept();
        QCOMPARE(options.Colors[ceText].Background, 0x010203);
    }

    // The active line offers only a background, so its foreground box and label are disabled;
    // another element enables them again and shows its own foreground.
    void activeLineHasNoForeground()
    {
        auto d = Open(nullptr);
        d->Colors->lbElement->setCurrentRow(ceActiveLine);
        QVERIFY(!d->Colors->clrFore->isEnabled());
        QVERIFY(!d->Colors->lblFore->isEnabled());
        d->Colors->lbElement->setCurrentRow(ceGutter);
        QVERIFY(d->Colors->clrFore->isEnabled());
        QCOMPARE(d->Colors->clrFore->Selected(), options.Colors[ceGutter].Foreground);
    }

    // Both the colours page preview and the syntax page sample repaint with the working scheme
    // before OK.
    void previewAndSampleFollowTheWorkingScheme()
    {
        auto d = Open(Cpp());
        Choose(d->Colors->clrBack, QStringLiteral("Red"));
        QCOMPARE(d->Colors->PreviewEdit->paper(), QColor(Qt::red));
        QCOMPARE(d->Syntax->SampleEdit->paper(), QColor(Qt::red));
        // The preview is disabled and keeps a fixed selection, so the selected-text colours can be
        // seen.
        QVERIFY(!d->Colors->PreviewEdit->isEnabled());
        QCOMPARE(d->Colors->PreviewEdit->selectedText(), QStringLiteral("the text is selected,\nthe rest of "));
        d->Colors->lbElement->setCurrentRow(ceMatchingBrackets);
        Choose(d->Colors->clrBack, QStringLiteral("Blue"));
        // Scintilla keeps red in the low byte too, so "Blue" reads back as 0xFF0000.
        QCOMPARE(d->Colors->PreviewEdit->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                                       QsciScintillaBase::STYLE_BRACELIGHT),
                 0xFF0000L);

        // Default resets the working copy, not what is stored until OK.
        d->Colors->btnDefault->click();
        QCOMPARE(d->Colors->clrBack->Selected(), TEditorOptions().Colors[ceMatchingBrackets].Background);
        // Scheme() is the working copy, which Default resets for every element.
        QCOMPARE(d->Colors->Scheme()[ceText].Background, TEditorOptions().Colors[ceText].Background);
        // Cancel leaves the stored options untouched.
        d->reject();
        QCOMPARE(options.Colors[ceText].Background, TEditorOptions().Colors[ceText].Background);
    }

    // Attribute edits change the live highlighter at once, and the sample editor is restyled
    // without waiting for OK.
    void attributeChangeRestylesTheSampleAtOnce()
    {
        auto d = Open(Cpp());
        QCOMPARE(d->Syntax->cbHighlighter->currentText(), QStringLiteral("C/C++"));
        // The dialect panel is hidden for languages other than SQL.
        QVERIFY(d->Syntax->pnlDialect->isHidden());
        SelectRow(d->Syntax->lbAttribute, QStringLiteral("Reserved Word"));
        // Reserved Word starts bold, so clicking bold off and italic on must leave italic only.
        QVERIFY(d->Syntax->chbAttrBold->isChecked());
        Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
        d->Syntax->chbAttrBold->click();
        d->Syntax->chbAttrItalic->click();

        // The catalogue's own attribute already carries the change while the dialog is still open.
        THighlighterAttributes *word = Cpp()->FindAttribute("Reserved Word");
        QCOMPARE(word->Foreground(), Red);
        QCOMPARE(word->Style(), int(fsItalic));
        TCodeEdit *sample = d->Syntax->SampleEdit;
        // StyleOf maps the attribute to the Scintilla style number used for it in the sample.
        const auto style = static_cast<unsigned long>(sample->Lexer()->StyleOf(word));
        QCOMPARE(sample->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style), 0x0000FFL);
        QCOMPARE(sample->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style), 1L);
        QCOMPARE(sample->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style), 0L);

        // "None" is offered for attributes and stored as none.
        Choose(d->Syntax->clrAttrFore, QStringLiteral("None"));
        QCOMPARE(word->Foreground(), clNone);
    }

    // Cancel must undo changes in each language touched, whether or not a settings file existed
    // before.
    void cancelRestoresEachChangedLanguage_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("with settings file") << true;
        QTest::newRow("without settings file") << false;
    }
    void cancelRestoresEachChangedLanguage()
    {
        QFETCH(bool, withFile);
        TCustomHighlighter *cpp = Cpp();
        auto *sql = static_cast<TSQLHighlighter *>(catalogue->FindInstance("HlSQL"));
        QByteArray fileBefore;
        // A written file lets the test check that Cancel leaves its bytes as they were, not just
        // the values in memory.
        if (withFile) {
            cpp->FindAttribute("Comment")->SetForeground(0x00FF00);
            cpp->SetHelpFile("/usr/share/doc/cpp.html");
            QVERIFY(TSettingsStore::WriteHighlighterSettings(*catalogue, false));
            QFile f(HglPath(QStringLiteral("HlCpp")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            fileBefore = f.readAll();
        }
        // A non-default dialect set before opening, so Cancel must return to it and not to a
        // default.
        sql->SetSQLDialect(sqlMySQL);
        const std::string filter = cpp->DefaultFilter();
        const std::string help = cpp->HelpFile();
        const TColor commentColor = cpp->FindAttribute("Comment")->Foreground();
        const int commentStyle = cpp->FindAttribute("Comment")->Style();

        auto d = Open(cpp);
        SelectRow(d->Syntax->lbAttribute, QStringLiteral("Comment"));
        Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
        d->Syntax->chbAttrUnderline->click();
        d->Syntax->edHlFilter->setText(QStringLiteral("C only|*.c"));
        d->Syntax->edHelpFile->setText(QStringLiteral("other.html"));
        // Switching to SQL mid-edit, so the C/C++ changes must survive the switch and still be
        // undone.
        SelectLanguage(*d, QStringLiteral("SQL"));
        d->Syntax->cbDialect->setCurrentIndex(d->Syntax->cbDialect->findText(QStringLiteral("Oracle")));
        // The dialect change reaches the highlighter at once.
        QCOMPARE(sql->SQLDialect(), sqlOracle);
        d->reject();

        QCOMPARE(cpp->DefaultFilter(), filter);
        QCOMPARE(cpp->HelpFile(), help);
        QCOMPARE(cpp->FindAttribute("Comment")->Foreground(), commentColor);
        QCOMPARE(cpp->FindAttribute("Comment")->Style(), commentStyle);
        QCOMPARE(sql->SQLDialect(), sqlMySQL);
        if (withFile) {
            QFile f(HglPath(QStringLiteral("HlCpp")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), fileBefore);
        } else {
            // Without an earlier file, Cancel must not even create the settings folder.
            QVERIFY(!QDir(TSettingsStore::HighlighterSettingsFolder(false)).exists());
        }
    }

    void sqlDialectPanel()
    {
        auto *sql = static_cast<TSQLHighlighter *>(catalogue->FindInstance("HlSQL"));
        sql->SetSQLDialect(sqlPostgres);
        sql->SetHelpFile("pg.html");
        auto d = Open(sql);
        QCOMPARE(d->Syntax->cbHighlighter->currentText(), QStringLiteral("SQL"));
        QVERIFY(!d->Syntax->pnlDialect->isHidden());
        QCOMPARE(d->Syntax->cbDialect->currentText(), QStringLiteral("PostgreSQL"));
        QCOMPARE(d->Syntax->edHelpFile->text(), QStringLiteral("pg.html"));
        // Expected dialect names in combo order.
        const QStringList dialects{"Standard", "Interbase 6", "MSSQL 7", "MSSQL 2000", "MSSQL 2005",
                                   "MySQL", "Oracle", "Sybase", "Ingres", "PostgreSQL", "Informix"};
        QStringList offered;
        for (int i = 0; i < d->Syntax->cbDialect->count(); ++i)
            offered << d->Syntax->cbDialect->itemText(i);
        QCOMPARE(offered, dialects);

        // Each dialect keeps its own help file.
        d->Syntax->cbDialect->setCurrentIndex(d->Syntax->cbDialect->findText(QStringLiteral("MSSQL 2005")));
        QCOMPARE(sql->SQLDialect(), sqlMSSQL2005);
        // MSSQL 2005 has no help file yet, so the box empties, and the sample shows the SQL sample
        // source.
        QCOMPARE(d->Syntax->edHelpFile->text(), QString());
        QCOMPARE(d->Syntax->SampleEdit->Bytes(), QByteArray::fromStdString(sql->SampleSource()));
        d->Syntax->edHelpFile->setText(QStringLiteral("ms.html"));
        d->accept();
        // The file keeps the dialect under [SQL] and one help file per dialect under [HelpFiles],
        // so the PostgreSQL help file survives the dialect change.
        TIniFile written(HglPath(QStringLiteral("HlSQL")).toStdString());
        QCOMPARE(written.ReadInteger("SQL", "Dialect", -1), int(sqlMSSQL2005));
        QCOMPARE(written.ReadString("HelpFiles", "MSSQL2005", ""), std::string("ms.html"));
        QCOMPARE(written.ReadString("HelpFiles", "Postgres", ""), std::string("pg.html"));
    }

    void badNumberKeepsTheDialogAndChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("tab size") << "edTabSize";
        QTest::newRow("digit count") << "edGutterDigitCount";
    }
    void badNumberKeepsTheDialogAndChangesNothing()
    {
        QFETCH(QString, field);
        // Answer for the error message box the bad number raises.
        scripted->answers.push_back(QMessageBox::Ok);
        const TColor comment = Cpp()->FindAttribute("Comment")->Foreground();
        auto d = Open(Cpp());
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // Starts on the syntax page so the test sees the dialog move back to General.
        d->PageControl->setCurrentWidget(d->Syntax);
        d->General->chbExpandTabs->click();
        d->General->findChild<QLineEdit *>(field)->setText(QStringLiteral("4x"));
        SelectRow(d->Syntax->lbAttribute, QStringLiteral("Comment"));
        Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
        // OK goes through the button box, as a user would press it.
        d->Buttons->button(QDialogButtonBox::Ok)->click();

        // The dialog stays open with no result set.
        QVERIFY(d->isVisible());
        QCOMPARE(d->result(), 0);
        QCOMPARE(scripted->LastMessage(), QStringLiteral("'4x' is not a valid integer value"));
        QCOMPARE(d->PageControl->currentWidget(), d->General);
        // QTRY because focus moves to the bad field asynchronously.
        QTRY_COMPARE(QApplication::focusWidget(), d->General->findChild<QLineEdit *>(field));
        // No general option is applied and no settings file is written while any number is bad.
        QCOMPARE(options.ExpandTabs, TEditorOptions().ExpandTabs);
        QVERIFY(!QFile::exists(HglPath(QStringLiteral("HlCpp"))));

        // The language change waits for OK or Cancel.
        QCOMPARE(Cpp()->FindAttribute("Comment")->Foreground(), Red);
        // Cancel after the failed OK still restores the language.
        d->reject();
        QCOMPARE(Cpp()->FindAttribute("Comment")->Foreground(), comment);
    }

    void unwritableSettingsFileIsReported()
    {
        // A file where the folder should be: nothing can be written there.
        QFile blocker(TSettingsStore::HighlighterSettingsFolder(false));
        // Creating and closing the file leaves a plain file where the folder is expected.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Answer for the write error message.
        scripted->answers.push_back(QMessageBox::Ok);
        auto d = Open(Cpp());
        SelectRow(d->Syntax->lbAttribute, QStringLiteral("Comment"));
        Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
        d->accept();
        // The dialog still closes as accepted after reporting the failure.
        QVERIFY(scripted->LastMessage().startsWith(QStringLiteral("Unable to write to ")));
        // The options and the language keep what was chosen for this run.
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(Cpp()->FindAttribute("Comment")->Foreground(), Red);
    }

    // Escape pressed in the sample editor must reach the dialog and cancel it, undoing the live
    // colour change.
    void escapeInTheSampleCancels()
    {
        const TColor comment = Cpp()->FindAttribute("Comment")->Foreground();
        auto d = Open(Cpp());
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        SelectRow(d->Syntax->lbAttribute, QStringLiteral("Comment"));
        Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
        d->PageControl->setCurrentWidget(d->Syntax);
        d->Syntax->SampleEdit->setFocus();
        QTest::keyClick(d->Syntax->SampleEdit, Qt::Key_Escape);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->isVisible());
        QCOMPARE(Cpp()->FindAttribute("Comment")->Foreground(), comment);
    }

    void helpFileBrowseAndF1()
    {
        const QString chosen = dir->filePath(QStringLiteral("cpp.chm"));
        // The file name the open-file request will return.
        scripted->openNames.push_back(chosen);
        auto d = Open(Cpp());
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->Syntax->edHelpFile->setText(dir->filePath(QStringLiteral("old.chm")));
        d->Syntax->btnBrowseHelp->click();
        QCOMPARE(scripted->existingRequests.size(), size_t(1));
        // The browse request starts in the folder of the help file currently typed.
        QCOMPARE(scripted->existingRequests[0].initialDir, dir->path());
        QCOMPARE(QtFilterList(scripted->existingRequests[0].filter),
                 QStringList({"Help files (*.html *.htm *.pdf *.chm)", "All files (*)"}));
        QCOMPARE(d->Syntax->edHelpFile->text(), chosen);
        // A browsed help file is applied to the highlighter at once.
        QCOMPARE(Cpp()->HelpFile(), chosen.toStdString());

        // F1 from any child widget opens the help at the TOOLS_OPTIONS fragment.
        QTest::keyClick(d->General->chbAutoSave, Qt::Key_F1);
        QCOMPARE(scripted->openedUrls.size(), size_t(1));
        QCOMPARE(scripted->openedUrls[0].fragment(), QStringLiteral("TOOLS_OPTIONS"));
    }
};

// The whole road through the main window: Tools > Options on a C++ file.
class TestOptionsCommand : public TMainFormTest {
    Q_OBJECT

    // Runs Tools > Options, doing work inside the modal dialog.
    void RunOptions(std::function<void(TOptionsDialog *)> work)
    {
        // Set by the timer callback, proving the dialog ran while work was done.
        bool ran = false;
        // Queued with zero delay, so it fires inside the dialog's modal loop that trigger starts;
        // work must close the dialog or trigger never returns.
        QTimer::singleShot(0, form, [&] {
            auto *d = qobject_cast<TOptionsDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            ran = true;
            work(d);
        });
        form->actToolsOptions->trigger();
        QVERIFY(ran);
        // Lets queued events of the closed dialog finish before the test checks anything.
        settle();
    }

    // Holds the C++ file the test opens.
    QTemporaryDir files;

    // A started window with a C++ file open; the file's editing control.
    TCodeEdit *OpenCppFile()
    {
        // Returns nullptr on any failure, which callers check with QVERIFY.
        if (!StartMainForm())
            return nullptr;
        const QString name = files.filePath(QStringLiteral("main.cpp"));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write("int main() { return 0; }\n");
        f.close();
        form->OpenDocument(name, false);
        settle();
        // The opened document's editor is expected to hold focus.
        return qobject_cast<TCodeEdit *>(QApplication::focusWidget());
    }
    // Reads from Scintilla the foreground of the style the editor's lexer uses for this attribute.
    static long ForegroundOf(TCodeEdit *edit, const THighlighterAttributes *attribute)
    {
        const auto style = static_cast<unsigned long>(edit->Lexer()->StyleOf(attribute));
        return edit->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
    }

private slots:
    void cancelLeavesTheOpenDocumentAsItWas()
    {
        TCodeEdit *edit = OpenCppFile();
        QVERIFY(edit);
        const THighlighterAttributes *word =
            form->CommandsModule()->Highlighters->FindInstance("HlCpp")->FindAttribute("Reserved Word");
        const long before = ForegroundOf(edit, word);
        long during = 0;
        RunOptions([&](TOptionsDialog *d) {
            SelectRow(d->Syntax->lbAttribute, QStringLiteral("Reserved Word"));
            Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
            during = ForegroundOf(edit, word);
            d->reject();
        });
        // Open documents of the language follow at once, and return with Cancel.
        QCOMPARE(during, 0x0000FFL);
        QCOMPARE(ForegroundOf(edit, word), before);
        // Cancel writes no settings file.
        QVERIFY(!QFile::exists(HglPath(QStringLiteral("HlCpp"))));
        QCOMPARE(StopMainForm(), 0);
    }

    // After OK, a C++ document whose name no longer matches the new filter switches to plain text.
    void filterThenColourThenOkRepicksTheDocument()
    {
        QVERIFY(OpenCppFile());
        // Kept as shared_ptr so the document stays inspectable after the dialog closes.
        std::shared_ptr<IDocument> doc = ActiveDocument;
        QVERIFY(doc);
        THighlighterCatalogue &catalogue = *form->CommandsModule()->Highlighters;
        TCustomHighlighter *cpp = catalogue.FindInstance("HlCpp");
        QCOMPARE(doc->Highlighter(), cpp);

        QString shown;
        RunOptions([&shown](TOptionsDialog *d) {
            shown = d->Syntax->cbHighlighter->currentText();
            d->Syntax->edHlFilter->setText(QStringLiteral("C Files (*.c)|*.c"));
            SelectRow(d->Syntax->lbAttribute, QStringLiteral("Reserved Word"));
            Choose(d->Syntax->clrAttrFore, QStringLiteral("Red"));
            d->General->edTabSize->setText(QStringLiteral("4"));
            d->accept();
        });
        QCOMPARE(shown, QStringLiteral("C/C++"));
        // The general page change reaches the main form's EditorOptions.
        QCOMPARE(EditorOptions.TabSize, 4);
        // "main.cpp" fails the new "*.c" filter, so the document is re-picked to the catalogue's
        // plain text highlighter.
        QCOMPARE(doc->Highlighter(), catalogue.PlainText());
        TIniFile written(HglPath(QStringLiteral("HlCpp")).toStdString());
        QCOMPARE(written.ReadString("General", "Filter", ""), std::string("C Files (*.c)|*.c"));
        // The attribute's section stores its foreground as the same integer value the options use.
        QCOMPARE(written.ReadInteger("Reserved Word", "Foreground", -1), int(Red));
        // Only the changed language is written.
        QVERIFY(!QFile::exists(HglPath(QStringLiteral("HlPas"))));
        QCOMPARE(StopMainForm(), 0);
    }
};

int main(int argc, char **argv)
{
    // One QApplication serves both suites, since Qt allows only one per process.
    QApplication app(argc, argv);
    int status = 0;
    {
        // Each suite sits in its own scope, so it is destroyed before the next one runs.
        TestOptionsDialog dialogTests;
        // Results are ORed, so the exit status is non-zero if either suite failed.
        status |= QTest::qExec(&dialogTests, argc, argv);
    }
    {
        TestOptionsCommand commandTests;
        status |= QTest::qExec(&commandTests, argc, argv);
    }
    return status;
}

#include "tst_options_dialog.moc"
