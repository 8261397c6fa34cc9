/*
 * Builds the question shown before all tabs close. The style's question icon sits beside a bold
 * question and a check box for not asking again, above OK and Cancel.
 * IUiServices::CloseTabsQuestion runs it modally and returns both the answer and the check box
 * state.
 */
#include "app/CloseTabsQuestionDialog.h"

#include "app/Services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TCloseTabsQuestionDialog::TCloseTabsQuestionDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(AppTitle);
    auto *image = new QLabel(this);
    // The icon size follows the current style's message box metric.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size));
    auto *text = new QLabel(QStringLiteral("Do you want to close all tabs?"), this);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    chbDoNotShowAgain = new QCheckBox(QStringLiteral("&Do not show me this dialog again"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is the default button, so Enter accepts.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(text);
    right->addSpacing(8);
    right->addWidget(chbDoNotShowAgain);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog keeps its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool IUiServices::CloseTabsQuestion(QWidget *parent, bool &doNotShowAgain)
{
    TCloseTabsQuestionDialog dlg(parent);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The check box is read whether the dialog was accepted or cancelled, so a cancelled question
    // can still be turned off.
    doNotShowAgain = dlg.chbDoNotShowAgain->isChecked();
    return ok;
}
