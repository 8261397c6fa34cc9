/*
 * Builds the find dialog: an editable search combo with history, option boxes, a direction choice
 * and OK/Cancel, in a grid that a subclass can extend with one more row. Getters and setters read
 * and set the controls one to one. Histories travel as CR LF-joined strings, and OK moves the
 * current text to the top of its history.
 */
#include "search/ui/TextSearchDialog.h"

#include "app/HelpManual.h"
#include "search/SearchState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The same separator as tarvel::HistorySeparator, in QString form for joining; FillHistory splits
// with the tarvel helper.
const QString HistorySeparator = QStringLiteral("\r\n");

QComboBox *historyCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // The history is kept by the dialog on OK, not by the combo on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The combo is wide enough for about 30 characters whatever its items are.
    combo->setMinimumContentsLength(30);
    return combo;
}

} // namespace

// A plain search dialog has no replacement row.
TTextSearchDialog::TTextSearchDialog(QWidget *parent) : TTextSearchDialog(parent, false) {}

TTextSearchDialog::TTextSearchDialog(QWidget *parent, bool withReplaceRow) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Search Text"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    InstallHelpTopic(this, HelpTopicSearchReplace);
    fGrid = new QGridLayout(this);

    cbSearchText = historyCombo(this);
    auto *label = new QLabel(QStringLiteral("&Search for:"), this);
    label->setBuddy(cbSearchText);
    fGrid->addWidget(label, 0, 0);
    fGrid->addWidget(cbSearchText, 0, 1, 1, 2);
    // Row 0 holds the search text. With a replacement row, row 1 is left to the subclass, the
    // options and direction move to row 2 and the buttons to the row after.
    const int row = withReplaceRow ? 2 : 1;

    gbSearchOptions = new QGroupBox(QStringLiteral("Options"), this);
    auto *options = new QVBoxLayout(gbSearchOptions);
    cbSearchCaseSensitive = new QCheckBox(QStringLiteral("C&ase sensitivity"), gbSearchOptions);
    cbSearchWholeWords = new QCheckBox(QStringLiteral("&Whole words only"), gbSearchOptions);
    cbSearchFromCursor = new QCheckBox(QStringLiteral("Search from &caret"), gbSearchOptions);
    cbSearchSelectedOnly = new QCheckBox(QStringLiteral("S&elected text only"), gbSearchOptions);
    cbRegularExpression = new QCheckBox(QStringLiteral("&Regular expression"), gbSearchOptions);
    for (QCheckBox *box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                           cbRegularExpression})
        options->addWidget(box);
    fGrid->addWidget(gbSearchOptions, row, 0, 1, 2);

    rgSearchDirection = new QGroupBox(QStringLiteral("Direction"), this);
    auto *direction = new QVBoxLayout(rgSearchDirection);
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbForward->setChecked(true);
    direction->addWidget(rbForward);
    direction->addWidget(rbBackward);
    direction->addStretch();
    fGrid->addWidget(rgSearchDirection, row, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    fGrid->addLayout(buttons, row + 1, 0, 1, 3);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog takes its size from the layout and cannot be resized.
    fGrid->setSizeConstraint(QLayout::SetFixedSize);
}

bool TTextSearchDialog::SearchBackwards() const { return rbBackward->isChecked(); }
// The two radio buttons share a group box parent and are auto-exclusive, so checking one unchecks
// the other.
void TTextSearchDialog::SetSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TTextSearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::SetSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TTextSearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::SetSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool TTextSearchDialog::SearchInSelectionOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::SetSearchInSelectionOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool TTextSearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::SetSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TTextSearchDialog::SearchRegularExpression() const { return cbRegularExpression->isChecked(); }
void TTextSearchDialog::SetSearchRegularExpression(bool value) { cbRegularExpression->setChecked(value); }
QString TTextSearchDialog::SearchText() const { return cbSearchText->currentText(); }
void TTextSearchDialog::SetSearchText(const QString &text) { cbSearchText->setEditText(text); }
QString TTextSearchDialog::SearchTextHistory() const { return JoinedHistory(cbSearchText); }
void TTextSearchDialog::SetSearchTextHistory(const QString &history) { FillHistory(cbSearchText, history); }

void TTextSearchDialog::accept()
{
    UpdateHistory(cbSearchText);
    QDialog::accept();
}

void TTextSearchDialog::UpdateHistory(QComboBox *combo)
{
    const QString text = combo->currentText();
    // An empty text is never added to the history.
    if (text.isEmpty())
        return;
    // Moves the text to the front: items foo and Bar with text bar remove Bar and put bar first,
    // giving bar, foo. The entry takes the newest spelling.
    const int index = combo->findText(text, Qt::MatchFixedString); // ignores case
    if (index >= 0)
        combo->removeItem(index);
    combo->insertItem(0, text);
    // Selecting item 0 and then setting the edit text again keeps the exact typed text in the
    // field.
    combo->setCurrentIndex(0);
    combo->setEditText(text);
}

QString TTextSearchDialog::JoinedHistory(const QComboBox *combo)
{
    QStringList items;
    // The combo itself may hold more items; only the first SearchHistoryMax, the newest, are
    // saved.
    for (int i = 0; i < combo->count() && i < int(tarvel::SearchHistoryMax); ++i)
        items << combo->itemText(i);
    return items.join(HistorySeparator);
}

void TTextSearchDialog::FillHistory(QComboBox *combo, const QString &history)
{
    // The typed text is saved across clear() and the refill, which change the current item, and is
    // put back afterwards.
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string &entry : tarvel::HistoryEntries(history.toStdString()))
        combo->addItem(QString::fromStdString(entry));
    combo->setEditText(text);
}
