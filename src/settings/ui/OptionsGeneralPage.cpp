/*
 * Builds the General page of editor check boxes, number fields and font pickers, and moves values
 * between these widgets and an options record. Load fills the widgets from the record.
 * InvalidNumberField finds the first of three text fields that does not parse as an integer. Store
 * writes every widget back and relies on that check having passed first. An event filter ticks the
 * auto-save box as soon as its interval field gets focus.
 */
#include "settings/ui/OptionsGeneralPage.h"

#include "app/EditorFont.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "settings/ui/NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The size list offers 7 to 30, which is 24 entries; the box is editable, so other sizes can be
// typed and are then checked like the other number fields.
constexpr int MinFontSize = 7;
constexpr int MaxFontSize = 30;
// Range of the interval spin box; QSpinBox clamps any stored value outside it when Load sets it.
constexpr int MinAutoSaveInterval = 1;
constexpr int MaxAutoSaveInterval = 32767;

// A label with its buddy in one row.
QHBoxLayout *LabelledRow(const QString &caption, QWidget *field, QWidget *after = nullptr)
{
    // The buddy makes the label's mnemonic move focus to the field, and the trailing stretch keeps
    // the row packed to the left.
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    if (after)
        row->addWidget(after);
    row->addStretch();
    return row;
}

} // namespace

TOptionsGeneralPage::TOptionsGeneralPage(QWidget *parent) : QWidget(parent)
{
    // Each check box is parented to the page and given an object name through Named.
    auto check = [this](const QString &caption, const char *name) {
        return Named(new QCheckBox(caption, this), name);
    };
    chbExpandTabs = check(QStringLiteral("Expand &Tabs to spaces"), "chbExpandTabs");
    chbPersistentBlocks = check(QStringLiteral("&Persistent blocks"), "chbPersistentBlocks");
    chbAutoIndent = check(QStringLiteral("Auto &indent"), "chbAutoIndent");
    chbCursorBeyondEOL = check(QStringLiteral("&Cursor beyond end of line"), "chbCursorBeyondEOL");
    chbLockEditROFiles = check(QStringLiteral("Lock editing of read-only &files"), "chbLockEditROFiles");
    chbWarnEditROFiles = check(QStringLiteral("&Warn when opening read-only files"), "chbWarnEditROFiles");
    chbSearchTextAtCaret = check(QStringLiteral("S&earch text at caret"), "chbSearchTextAtCaret");
    chbVerticalBlocks = check(QStringLiteral("Vertical &blocks"), "chbVerticalBlocks");
    chbStorePos = check(QStringLiteral("St&ore file position"), "chbStorePos");
    chbMatchingBrackets = check(QStringLiteral("Highlight &matching brackets"), "chbMatchingBrackets");
    chbAutoCloseTags = check(QStringLiteral("A&uto close HTML and XML tags"), "chbAutoCloseTags");
    chkWarnClosingMultiTabs = check(QStringLiteral("War&n me when closing multiple tabs"), "chkWarnClosingMultiTabs");
    chbAutoSave = check(QStringLiteral("&Auto save every"), "chbAutoSave");
    chbGutterVisible = check(QStringLiteral("&Visible"), "chbGutterVisible");
    chbShowLineNums = check(QStringLiteral("&Show line numbers"), "chbShowLineNums");
    chbUseINI = check(QStringLiteral("Sto&re options in the INI file"), "chbUseINI");

    // The number edits are capped at twice the width of five zeros, which is about ten digits in
    // the page's font.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2;
    edTabSize = Named(new QLineEdit(this), "edTabSize");
    edTabSize->setMaximumWidth(numberWidth);
    edGutterDigitCount = Named(new QLineEdit(this), "edGutterDigitCount");
    edGutterDigitCount->setMaximumWidth(numberWidth);
    edAutoSaveInterval = Named(new QSpinBox(this), "edAutoSaveInterval");
    edAutoSaveInterval->setRange(MinAutoSaveInterval, MaxAutoSaveInterval);
    // Watched by eventFilter for focus-in, which ticks chbAutoSave.
    edAutoSaveInterval->installEventFilter(this);
    cbFontName = Named(new QComboBox(this), "cbFontName");
    // The face list holds only the families returned by FixedPitchFamilies.
    cbFontName->addItems(FixedPitchFamilies());
    cbFontSize = Named(new QComboBox(this), "cbFontSize");
    cbFontSize->setEditable(true);
    for (int size = MinFontSize; size <= MaxFontSize; ++size)
        cbFontSize->addItem(QString::number(size));

    auto *editor = new QGroupBox(QStringLiteral("Editor"), this);
    auto *editorGrid = new QGridLayout(editor);
    // The two columns are paired by index into rows 0 to 5, so right must hold at least as many
    // boxes as left; the tab size and auto-save rows go into the next row, left.size().
    const QList<QCheckBox *> left{chbExpandTabs, chbPersistentBlocks, chbAutoIndent,
                                  chbCursorBeyondEOL, chbLockEditROFiles, chbWarnEditROFiles};
    const QList<QCheckBox *> right{chbSearchTextAtCaret, chbVerticalBlocks, chbStorePos,
                                   chbMatchingBrackets, chbAutoCloseTags, chkWarnClosingMultiTabs};
    for (int i = 0; i < left.size(); ++i) {
        editorGrid->addWidget(left[i], i, 0);
        editorGrid->addWidget(right[i], i, 1);
    }
    editorGrid->addLayout(LabelledRow(QStringLiteral("Tab si&ze:"), edTabSize), int(left.size()), 0);
    auto *autoSave = new QHBoxLayout;
    autoSave->addWidget(chbAutoSave);
    autoSave->addWidget(edAutoSaveInterval);
    autoSave->addWidget(new QLabel(QStringLiteral("min"), this));
    autoSave->addStretch();
    editorGrid->addLayout(autoSave, int(left.size()), 1);

    auto *gutter = new QGroupBox(QStringLiteral("Gutter"), this);
    auto *gutterBox = new QVBoxLayout(gutter);
    gutterBox->addWidget(chbGutterVisible);
    gutterBox->addWidget(chbShowLineNums);
    gutterBox->addLayout(LabelledRow(QStringLiteral("&Digit count:"), edGutterDigitCount));

    auto *font = new QGroupBox(QStringLiteral("Font"), this);
    auto *fontBox = new QHBoxLayout(font);
    // The name combo and the font group take the spare width, which leaves the size box at its
    // natural width.
    fontBox->addWidget(cbFontName, 1);
    fontBox->addWidget(cbFontSize);

    auto *lower = new QHBoxLayout;
    lower->addWidget(gutter);
    lower->addWidget(font, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(editor);
    layout->addLayout(lower);
    layout->addWidget(chbUseINI);
    layout->addStretch();
}

void TOptionsGeneralPage::Load(const TEditorOptions &o)
{
    // Pairs each box with its record field; a new option needs a row here and a matching line in
    // Store.
    const std::pair<QCheckBox *, bool> checks[] = {
        {chbExpandTabs, o.ExpandTabs}, {chbPersistentBlocks, o.PersistentBlocks},
        {chbAutoIndent, o.AutoIndent}, {chbCursorBeyondEOL, o.CursorBeyondEOL},
        {chbLockEditROFiles, o.LockEditROFiles}, {chbWarnEditROFiles, o.WarnEditROFiles},
        {chbSearchTextAtCaret, o.SearchTextAtCaret}, {chbVerticalBlocks, o.VerticalBlocks},
        {chbStorePos, o.StorePosition}, {chbMatchingBrackets, o.HighlightMatchingBrackets},
        {chbAutoCloseTags, o.AutoCloseTags}, {chkWarnClosingMultiTabs, o.WarnWhenClosingMultiTabs},
        {chbAutoSave, o.AutoSave}, {chbGutterVisible, o.GutterVisible},
        {chbShowLineNums, o.GutterShowLineNums}, {chbUseINI, o.UseIni},
    };
    // Structured bindings unpack each pair, so every box in the table is set from its field in one
    // pass.
    for (const auto &[box, value] : checks)
        box->setChecked(value);
    edTabSize->setText(QString::number(o.TabSize));
    edGutterDigitCount->setText(QString::number(o.GutterDigitCount));
    // setValue clamps to 1..32767, so an out-of-range stored interval is shown as the nearest
    // bound.
    edAutoSaveInterval->setValue(o.AutoSaveInterval);
    // An absent face selects nothing and still names what is stored.
    cbFontName->setCurrentIndex(cbFontName->findText(o.FontName, Qt::MatchFixedString));
    cbFontName->setPlaceholderText(o.FontName);
    // The edit text is set directly, so a stored size outside 7..30 is still shown.
    cbFontSize->setEditText(QString::number(o.FontSize));
}

QWidget *TOptionsGeneralPage::InvalidNumberField() const
{
    // The fields are checked in this order, so a bad digit count is reported before a bad tab
    // size, and a bad tab size before a bad font size.
    const std::pair<QWidget *, QString> fields[] = {{edGutterDigitCount, edGutterDigitCount->text()},
                                                    {edTabSize, edTabSize->text()},
                                                    {cbFontSize, cbFontSize->currentText()}};
    // Scratch target only; the parsed value is not kept.
    int value = 0;
    for (const auto &[field, text] : fields)
        if (!ConvertInteger(text, value))
            return field;
    return nullptr;
}

void TOptionsGeneralPage::Store(TEditorOptions &o) const
{
    o.GutterVisible = chbGutterVisible->isChecked();
    o.GutterShowLineNums = chbShowLineNums->isChecked();
    // Parses straight into the record, relying on InvalidNumberField having accepted this text.
    ConvertInteger(edGutterDigitCount->text(), o.GutterDigitCount);
    o.ExpandTabs = chbExpandTabs->isChecked();
    ConvertInteger(edTabSize->text(), o.TabSize);
    o.PersistentBlocks = chbPersistentBlocks->isChecked();
    o.AutoIndent = chbAutoIndent->isChecked();
    o.CursorBeyondEOL = chbCursorBeyondEOL->isChecked();
    o.LockEditROFiles = chbLockEditROFiles->isChecked();
    o.WarnEditROFiles = chbWarnEditROFiles->isChecked();
    o.SearchTextAtCaret = chbSearchTextAtCaret->isChecked();
    o.VerticalBlocks = chbVerticalBlocks->isChecked();
    o.AutoSave = chbAutoSave->isChecked();
    // The spin box keeps its value within 1..32767, so no parse is needed here.
    o.AutoSaveInterval = edAutoSaveInterval->value();
    o.StorePosition = chbStorePos->isChecked();
    o.HighlightMatchingBrackets = chbMatchingBrackets->isChecked();
    o.AutoCloseTags = chbAutoCloseTags->isChecked();
    o.UseIni = chbUseINI->isChecked();
    o.WarnWhenClosingMultiTabs = chkWarnClosingMultiTabs->isChecked();
    // With no face selected, the record keeps its current face name.
    if (cbFontName->currentIndex() >= 0)
        o.FontName = cbFontName->currentText();
    ConvertInteger(cbFontSize->currentText(), o.FontSize);
}

bool TOptionsGeneralPage::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on the interval ticks the auto-save box; the base filter still runs, so focus proceeds
    // as usual.
    if (watched == edAutoSaveInterval && event->type() == QEvent::FocusIn)
        chbAutoSave->setChecked(true);
    return QWidget::eventFilter(watched, event);
}
