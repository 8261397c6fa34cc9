/*
 * Extends the search dialog with a replacement combo in the row its base leaves free, and records
 * both texts in their histories on OK.
 */
#include "search/ui/TextReplaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

// true makes the base put its options one row lower, leaving row 1 for the replacement.
TTextReplaceDialog::TTextReplaceDialog(QWidget *parent) : TTextSearchDialog(parent, true)
{
    setWindowTitle(QStringLiteral("Replace text"));
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    auto *label = new QLabel(QStringLiteral("&Replace with:"), this);
    label->setBuddy(cbReplaceText);
    fGrid->addWidget(label, 1, 0);
    fGrid->addWidget(cbReplaceText, 1, 1, 1, 2);
    setTabOrder(cbSearchText, cbReplaceText);
    // Tab goes from the search text to the replacement, then on to the options.
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
}

QString TTextReplaceDialog::ReplaceText() const { return cbReplaceText->currentText(); }
void TTextReplaceDialog::SetReplaceText(const QString &text) { cbReplaceText->setEditText(text); }
QString TTextReplaceDialog::ReplaceTextHistory() const { return JoinedHistory(cbReplaceText); }
void TTextReplaceDialog::SetReplaceTextHistory(const QString &history) { FillHistory(cbReplaceText, history); }

void TTextReplaceDialog::accept()
{
    // QDialog::accept is called directly, skipping the base accept, so the search history is
    // updated here as well.
    UpdateHistory(cbSearchText);
    UpdateHistory(cbReplaceText);
    QDialog::accept();
}
