/*
 * Edits the three paragraph margins and the visible-right-margin flag of a TEditorOptions.
 * ExecuteMarginsDialog fills the fields with LoadValues, runs the dialog modally and, on OK,
 * writes them back with StoreValues. Cancel leaves the options alone. A field ConvertInteger
 * cannot convert makes the call return false.
 */
#include "textops/ui/MarginsDialog.h"

#include "app/EditorOptions.h"
#include "app/HelpManual.h"
#include "app/Services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMarginsDialog::TMarginsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Format margins"));
    setObjectName(QStringLiteral("MarginsDialog"));
    InstallHelpTopic(this, HelpTopicParaMargins);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    // The label becomes the field's buddy, so its "&" mnemonic moves focus to the edit.
    auto field = [this, fields](const QString &caption, const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        fields->addRow(label, edit);
        return edit;
    };
    edMarginLeft = field(QStringLiteral("&Left:"), "edMarginLeft");
    edMarginRight = field(QStringLiteral("&Right:"), "edMarginRight");
    edParagraph = field(QStringLiteral("&Paragraph:"), "edParagraph");
    layout->addLayout(fields);
    chbVisibleRightMargin = new QCheckBox(QStringLiteral("&Visible right margin"), this);
    chbVisibleRightMargin->setObjectName(QStringLiteral("chbVisibleRightMargin"));
    layout->addWidget(chbVisibleRightMargin);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // As the default button, OK is pressed by Enter in any field.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog is fixed at its layout's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TMarginsDialog::LoadValues(const TEditorOptions &options)
{
    edMarginLeft->setText(QString::number(options.LeftMargin));
    edMarginRight->setText(QString::number(options.RightMargin));
    edParagraph->setText(QString::number(options.Paragraph));
    chbVisibleRightMargin->setChecked(options.VisibleRightMargin);
}

bool TMarginsDialog::StoreValues(TEditorOptions &options) const
{
    // The fields are converted in order, left, right and paragraph, and conversion stops at the
    // first failure. The check box is stored only when all three succeed.
    if (!ConvertInteger(edMarginLeft->text(), options.LeftMargin)
        || !ConvertInteger(edMarginRight->text(), options.RightMargin)
        || !ConvertInteger(edParagraph->text(), options.Paragraph))
        return false;
    options.VisibleRightMargin = chbVisibleRightMargin->isChecked();
    return true;
}

bool ExecuteMarginsDialog(QWidget *parent, TEditorOptions &options)
{
    TMarginsDialog dialog(parent);
    dialog.LoadValues(options);
    // Cancelling returns false without touching options.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return dialog.StoreValues(options);
}
