/*
 * Builds the options dialog from three pages over the caller's options record, loads each page
 * from that record and from the active highlighter, and wires the pages so the Syntax sample
 * follows the unsaved state of the other two. accept checks the number fields first and only then
 * stores the General page, copies the colour scheme and commits the Syntax changes. reject makes
 * the Syntax page put back every highlighter it changed. ExecuteOptionsDialog runs the dialog for
 * the active document and, after OK, applies the record to it.
 */
#include "settings/ui/OptionsDialog.h"

#include "app/CommandsDataModule.h"
#include "app/EditAppIntfs.h"
#include "app/EditorFont.h"
#include "app/EditorOptions.h"
#include "app/HelpManual.h"
#include "highlighters/HighlighterCatalogue.h"
#include "settings/ui/OptionsColorsPage.h"
#include "settings/ui/OptionsGeneralPage.h"
#include "settings/ui/OptionsSyntaxPage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

TOptionsDialog::TOptionsDialog(TEditorOptions &options, const tarvel::THighlighterCatalogue &catalogue,
                               tarvel::TCustomHighlighter *active, QWidget *parent)
    : QDialog(parent), options_(options), active_(active)
{
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("OptionsDialog"));
    InstallHelpTopic(this, HelpTopicToolsOptions);

    PageControl = new QTabWidget(this);
    General = new TOptionsGeneralPage(PageControl);
    Colors = new TOptionsColorsPage(PageControl);
    Syntax = new TOptionsSyntaxPage(catalogue, PageControl);
    PageControl->addTab(General, QStringLiteral("General"));
    PageControl->addTab(Colors, QStringLiteral("Colors"));
    PageControl->addTab(Syntax, QStringLiteral("Syntax"));

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(Buttons);
    // Sized by its content, so it fits any font and scale.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // General and Colors are loaded before SetBracketSource, because that call refreshes the
    // sample at once and reads the bracket check box and the scheme through the lambdas below.
    General->Load(options);
    Colors->Load(options);
    Syntax->SetSampleFont(EditorFont(options.FontName, options.FontSize));
    // The lambdas read the widgets on every call, so the sample's brackets follow unsaved edits
    // rather than the stored options.
    Syntax->SetBracketSource([this] { return General->chbMatchingBrackets->isChecked(); },
                             [this] { return Colors->Scheme()[ceMatchingBrackets]; });
    Syntax->Load(active);
    connect(Colors, &TOptionsColorsPage::SchemeChanged, this, [this] { Syntax->ApplyScheme(Colors->Scheme()); });
    connect(General->chbMatchingBrackets, &QCheckBox::toggled, Syntax, &TOptionsSyntaxPage::RefreshBrackets);
    // Escape in the sample goes through reject, so the Syntax page's changes are reverted there
    // too.
    connect(Syntax, &TOptionsSyntaxPage::CancelRequested, this, &TOptionsDialog::reject);
}

void TOptionsDialog::accept()
{
    // Nothing is stored until all three number fields parse; the page holding the bad field is
    // brought forward and the field gets focus.
    if (QWidget *bad = General->InvalidNumberField()) {
        PageControl->setCurrentWidget(General);
        bad->setFocus();
        return;
    }
    General->Store(options_);
    // Copies all ceCount entries of the Colors page's working copy over the record's scheme.
    std::copy(Colors->Scheme(), Colors->Scheme() + ceCount, std::begin(options_.Colors));
    // Commit sets repick_, which RepickNeeded reports once exec returns.
    Syntax->Commit(options_.UseIni, active_, repick_);
    QDialog::accept();
}

void TOptionsDialog::reject()
{
    // The Syntax page edits the shared highlighters directly, so Cancel has to restore them before
    // closing.
    Syntax->Revert();
    QDialog::reject();
}

bool ExecuteOptionsDialog(QWidget *parent, TCommandsDataModule &module)
{
    // Held for the whole run: the document may lose focus, and with it the
    // active references, while the dialog is up.
    const std::shared_ptr<IDocument> doc = ActiveDocument;
    if (!doc || !module.Highlighters)
        return false;
    TOptionsDialog dialog(EditorOptions, *module.Highlighters, doc->Highlighter(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The record was filled by accept, and the document's highlighter is chosen again only after
    // the options have been applied.
    doc->ApplyOptions(EditorOptions);
    if (dialog.RepickNeeded())
        doc->PickHighlighterByName();
    return true;
}
