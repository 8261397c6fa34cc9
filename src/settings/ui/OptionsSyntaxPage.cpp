/*
 * Builds the Syntax page, which edits the catalogue's highlighter objects in place. Choosing a
 * language runs HighlighterChange, which fills the fields and the attribute list under the
 * loading_ guard, and AttributeClick then shows the chosen attribute. Every edit handler calls
 * Touch before it writes, and Touch saves the highlighter's settings into an ini object the first
 * time that highlighter changes. Commit hands the changed instances to the settings store and
 * forgets the changes; Revert reads each saved copy back. The sample editor shows the current
 * language with the dialog's colour scheme and bracket source.
 */
#include "settings/ui/OptionsSyntaxPage.h"

#include "app/CodeEdit.h"
#include "app/Services.h"
#include "settings/ui/NamedWidget.h"
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterSQL.h"
#include "settings/ui/ColorBox.h"
#include "settings/ui/SettingsStore.h"
#include "textops/ui/BracketHighlight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using tarvel::TCustomHighlighter;
using tarvel::THighlighterAttributes;
using tarvel::TSQLHighlighter;

namespace {

// The dialect list in the order it is offered.
constexpr tarvel::TSQLDialect kDialectOrder[] = {
    tarvel::sqlStandard, tarvel::sqlInterbase6, tarvel::sqlMSSQL7,   tarvel::sqlMSSQL2K,
    tarvel::sqlMSSQL2005, tarvel::sqlMySQL,     tarvel::sqlOracle,   tarvel::sqlSybase,
    tarvel::sqlIngres,   tarvel::sqlPostgres,   tarvel::sqlInformix,
};

// Caption and pattern pairs separated by bars, handed to ExistingFileName by BrowseHelp.
const QString HelpFileFilter = QStringLiteral("Help files|*.html;*.htm;*.pdf;*.chm|All files|*|");

// Height of the sample in text lines, applied by SetSampleFont.
constexpr int SampleLines = 7;

// The label has no parent here; the layout it is added to gives it one.
QLabel *BuddyLabel(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TOptionsSyntaxPage::TOptionsSyntaxPage(const tarvel::THighlighterCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), catalogue_(catalogue)
{
    cbHighlighter = Named(new QComboBox(this), "cbHighlighter");
    // A sorted copy of the catalogue's list; stable_sort keeps catalogue order for names that
    // differ only in case.
    std::vector<TCustomHighlighter *> sorted = catalogue.Highlighters();
    std::stable_sort(sorted.begin(), sorted.end(), [](TCustomHighlighter *a, TCustomHighlighter *b) {
        return QString::fromStdString(a->LanguageName())
                   .compare(QString::fromStdString(b->LanguageName()), Qt::CaseInsensitive) < 0;
    });
    // Each item carries its highlighter pointer as void*, which Current casts back and Load
    // matches with findData.
    for (TCustomHighlighter *h : sorted)
        cbHighlighter->addItem(QString::fromStdString(h->LanguageName()),
                               QVariant::fromValue(static_cast<void *>(h)));
    edHlFilter = Named(new QLineEdit(this), "edHlFilter");
    edHelpFile = Named(new QLineEdit(this), "edHelpFile");
    btnBrowseHelp = Named(new QPushButton(QStringLiteral("..."), this), "btnBrowseHelp");
    // The browse button is capped at twice the width of four dots.
    btnBrowseHelp->setMaximumWidth(btnBrowseHelp->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    cbDialect = Named(new QComboBox(this), "cbDialect");
    // The item data is the dialect's int value, read back by DialectChanged and matched by
    // HighlighterChange.
    for (tarvel::TSQLDialect d : kDialectOrder)
        cbDialect->addItem(QString::fromLatin1(TSQLHighlighter::DialectCaption(d)), int(d));
    pnlDialect = Named(new QWidget(this), "pnlDialect");
    auto *dialectRow = new QHBoxLayout(pnlDialect);
    dialectRow->setContentsMargins(0, 0, 0, 0);
    dialectRow->addWidget(BuddyLabel(QStringLiteral("&Dialect:"), cbDialect));
    dialectRow->addWidget(cbDialect, 1);

    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(edHelpFile, 1);
    helpRow->addWidget(btnBrowseHelp);
    auto *fields = new QFormLayout;
    fields->addRow(BuddyLabel(QStringLiteral("&Language:"), cbHighlighter), cbHighlighter);
    fields->addRow(BuddyLabel(QStringLiteral("&Filter:"), edHlFilter), edHlFilter);
    fields->addRow(BuddyLabel(QStringLiteral("&Help file:"), edHelpFile), helpRow);

    lbAttribute = Named(new QListWidget(this), "lbAttribute");
    // As tall as the colour and style boxes beside it; it scrolls.
    lbAttribute->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Both colour boxes report through ColorChanged, so either one sends a full rewrite of the
    // current attribute through AttributeEdited.
    clrAttrBack = Named(new TColorBox(true, this), "clrAttrBack");
    clrAttrFore = Named(new TColorBox(true, this), "clrAttrFore");
    auto *color = new QGroupBox(QStringLiteral("Color"), this);
    auto *colorForm = new QFormLayout(color);
    colorForm->addRow(BuddyLabel(QStringLiteral("&Background:"), clrAttrBack), clrAttrBack);
    colorForm->addRow(BuddyLabel(QStringLiteral("F&oreground:"), clrAttrFore), clrAttrFore);
    chbAttrBold = Named(new QCheckBox(QStringLiteral("&Bold"), this), "chbAttrBold");
    chbAttrItalic = Named(new QCheckBox(QStringLiteral("&Italic"), this), "chbAttrItalic");
    chbAttrUnderline = Named(new QCheckBox(QStringLiteral("&Underline"), this), "chbAttrUnderline");
    auto *style = new QGroupBox(QStringLiteral("Font style"), this);
    auto *styleRow = new QHBoxLayout(style);
    for (QCheckBox *box : {chbAttrBold, chbAttrItalic, chbAttrUnderline})
        styleRow->addWidget(box);

    auto *attributeColumn = new QVBoxLayout;
    attributeColumn->addWidget(BuddyLabel(QStringLiteral("&Attribute:"), lbAttribute));
    attributeColumn->addWidget(lbAttribute, 1);
    auto *lookColumn = new QVBoxLayout;
    lookColumn->addWidget(color);
    lookColumn->addWidget(style);
    lookColumn->addStretch();
    auto *attributes = new QHBoxLayout;
    attributes->addLayout(attributeColumn, 1);
    attributes->addLayout(lookColumn, 1);

    SampleEdit = Named(new TCodeEdit(this), "SampleEdit");
    SampleEdit->SetSystemColors();
    // Watched for Escape, which eventFilter turns into CancelRequested.
    SampleEdit->installEventFilter(this);
    brackets_ = new TBracketHighlight(SampleEdit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(pnlDialect);
    layout->addLayout(attributes);
    layout->addWidget(SampleEdit);

    // Because of this connection, the setCurrentIndex calls in Load run HighlighterChange.
    connect(cbHighlighter, &QComboBox::currentIndexChanged, this, &TOptionsSyntaxPage::HighlighterChange);
    connect(lbAttribute, &QListWidget::currentRowChanged, this, &TOptionsSyntaxPage::AttributeClick);
    connect(clrAttrBack, &TColorBox::ColorChanged, this, &TOptionsSyntaxPage::AttributeEdited);
    connect(clrAttrFore, &TColorBox::ColorChanged, this, &TOptionsSyntaxPage::AttributeEdited);
    for (QCheckBox *box : {chbAttrBold, chbAttrItalic, chbAttrUnderline})
        connect(box, &QCheckBox::toggled, this, &TOptionsSyntaxPage::AttributeEdited);
    // Both edits share SettingEdited and differ only in the setter passed to it.
    connect(edHlFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { SettingEdited(&TCustomHighlighter::SetDefaultFilter, text); });
    connect(edHelpFile, &QLineEdit::textChanged, this,
            [this](const QString &text) { SettingEdited(&TCustomHighlighter::SetHelpFile, text); });
    connect(cbDialect, &QComboBox::currentIndexChanged, this, &TOptionsSyntaxPage::DialectChanged);
    connect(btnBrowseHelp, &QPushButton::clicked, this, &TOptionsSyntaxPage::BrowseHelp);
}

void TOptionsSyntaxPage::Load(TCustomHighlighter *active)
{
    // Only forgets the records; edits already made to highlighters stay in them.
    changes_.clear();
    if (cbHighlighter->count() == 0)
        return;
    // Going through -1 makes the switch to 0 emit currentIndexChanged even when 0 was already
    // current, so the page is always refilled. At -1, Current is null and HighlighterChange
    // returns at once.
    cbHighlighter->setCurrentIndex(-1);
    cbHighlighter->setCurrentIndex(0);
    // A highlighter missing from the list leaves the first language selected.
    if (active) {
        const int index = cbHighlighter->findData(QVariant::fromValue(static_cast<void *>(active)));
        if (index >= 0)
            cbHighlighter->setCurrentIndex(index);
    }
}

void TOptionsSyntaxPage::SetBracketSource(std::function<bool()> enabled,
                                          std::function<TElementColors()> colors)
{
    // Kept so that each later RefreshBrackets can hand the same callbacks to the bracket highlight
    // again.
    bracketsEnabled_ = std::move(enabled);
    bracketColors_ = std::move(colors);
    RefreshBrackets();
}

void TOptionsSyntaxPage::RefreshBrackets()
{
    brackets_->SetSource(bracketsEnabled_, bracketColors_);
}

void TOptionsSyntaxPage::ApplyScheme(const TElementColors *colors)
{
    SampleEdit->SetColorScheme(colors);
    RefreshBrackets();
}

void TOptionsSyntaxPage::SetSampleFont(const QFont &font)
{
    SampleEdit->SetEditorFont(font);
    // Height follows the font: the editor's line height times seven lines.
    SampleEdit->setFixedHeight(SampleEdit->HeightForLines(SampleLines));
}

TCustomHighlighter *TOptionsSyntaxPage::Current() const
{
    // An index of -1 has no data, and the empty variant converts to a null pointer.
    return static_cast<TCustomHighlighter *>(cbHighlighter->currentData().value<void *>());
}

TSQLHighlighter *TOptionsSyntaxPage::CurrentSQL() const
{
    // Null for any language that is not SQL, which hides the dialect row.
    return dynamic_cast<TSQLHighlighter *>(Current());
}

bool TOptionsSyntaxPage::ColorsChanged(const TCustomHighlighter *h) const
{
    // The map is keyed by non-const pointers; find only compares, so dropping const here changes
    // nothing.
    const auto it = changes_.find(const_cast<TCustomHighlighter *>(h));
    return it != changes_.end() && it->second.Colors;
}

bool TOptionsSyntaxPage::SettingsChanged(const TCustomHighlighter *h) const
{
    const auto it = changes_.find(const_cast<TCustomHighlighter *>(h));
    return it != changes_.end() && it->second.Settings;
}

TOptionsSyntaxPage::TChange &TOptionsSyntaxPage::Touch(TCustomHighlighter *h)
{
    // Only the first Touch of a highlighter since Load saves it, so Before holds its state from
    // before any edit. Every caller therefore calls Touch before its setter.
    auto [it, added] = changes_.try_emplace(h);
    if (added)
        h->WriteSettings(it->second.Before);
    return it->second;
}

void TOptionsSyntaxPage::HighlighterChange()
{
    TCustomHighlighter *h = Current();
    if (!h)
        return;
    // The sample switches to the new highlighter before its fields are filled.
    SampleEdit->SetHighlighter(h);
    LoadSample();
    TSQLHighlighter *sql = CurrentSQL();
    pnlDialect->setVisible(sql != nullptr);
    // setText and setCurrentIndex below emit change signals, and the guard keeps the edit handlers
    // from recording them as user edits.
    loading_ = true;
    edHlFilter->setText(QString::fromStdString(h->DefaultFilter()));
    edHelpFile->setText(QString::fromStdString(h->HelpFile()));
    if (sql)
        cbDialect->setCurrentIndex(cbDialect->findData(int(sql->SQLDialect())));
    lbAttribute->clear();
    for (int i = 0, n = h->AttributeCount(); i < n; ++i)
        lbAttribute->addItem(QString::fromStdString(h->AttributeAt(i)->Name()));
    loading_ = false;
    // AttributeClick is also called directly because setCurrentRow emits nothing when row 0 is
    // already current. With no attributes it returns early and the boxes keep their last values.
    lbAttribute->setCurrentRow(0);
    AttributeClick();
}

void TOptionsSyntaxPage::LoadSample()
{
    if (TCustomHighlighter *h = Current())
        SampleEdit->LoadBytes(QByteArray::fromStdString(h->SampleSource()));
}

void TOptionsSyntaxPage::AttributeClick()
{
    TCustomHighlighter *h = Current();
    const int row = lbAttribute->currentRow();
    // Rejects -1 and rows past the attribute count.
    if (!h || row < 0 || row >= h->AttributeCount())
        return;
    const THighlighterAttributes *a = h->AttributeAt(row);
    // setChecked emits toggled, which would otherwise reach AttributeEdited and mark the
    // highlighter as changed.
    loading_ = true;
    clrAttrBack->SetSelected(a->Background());
    clrAttrFore->SetSelected(a->Foreground());
    chbAttrBold->setChecked(a->Style() & tarvel::fsBold);
    chbAttrItalic->setChecked(a->Style() & tarvel::fsItalic);
    chbAttrUnderline->setChecked(a->Style() & tarvel::fsUnderline);
    loading_ = false;
}

void TOptionsSyntaxPage::AttributeEdited()
{
    TCustomHighlighter *h = Current();
    const int row = lbAttribute->currentRow();
    if (loading_ || !h || row < 0 || row >= h->AttributeCount())
        return;
    // All five values are written from the widgets, not only the one that changed.
    Touch(h).Colors = true;
    THighlighterAttributes *a = h->AttributeAt(row);
    a->SetBackground(clrAttrBack->Selected());
    a->SetForeground(clrAttrFore->Selected());
    // For example, Bold and Underline ticked give fsBold | fsUnderline.
    a->SetStyle((chbAttrBold->isChecked() ? tarvel::fsBold : 0)
                | (chbAttrItalic->isChecked() ? tarvel::fsItalic : 0)
                | (chbAttrUnderline->isChecked() ? tarvel::fsUnderline : 0));
}

void TOptionsSyntaxPage::SettingEdited(void (TCustomHighlighter::*set)(const std::string &),
                                       const QString &text)
{
    TCustomHighlighter *h = Current();
    if (loading_ || !h)
        return;
    // Saved before the setter so that Revert can restore the previous filter or help file.
    Touch(h).Settings = true;
    (h->*set)(text.toStdString());
}

void TOptionsSyntaxPage::DialectChanged()
{
    TSQLHighlighter *sql = CurrentSQL();
    // Index -1 has no data and would cast 0 to a dialect.
    if (loading_ || !sql || cbDialect->currentIndex() < 0)
        return;
    // A dialect change counts as Colors rather than Settings, so it never asks for a repick.
    Touch(sql).Colors = true;
    sql->SetSQLDialect(static_cast<tarvel::TSQLDialect>(cbDialect->currentData().toInt()));
    // The dialect may change the help file; refreshing the edit under the guard keeps it from
    // counting as a help-file edit.
    loading_ = true;
    edHelpFile->setText(QString::fromStdString(sql->HelpFile()));
    loading_ = false;
    // The sample source is read again from the highlighter after the dialect change.
    LoadSample();
}

void TOptionsSyntaxPage::BrowseHelp()
{
    QString folder;
    // The dialog starts in the current file's folder only when that folder exists; otherwise
    // folder stays empty.
    if (!edHelpFile->text().isEmpty()) {
        const QFileInfo current(edHelpFile->text());
        if (current.dir().exists())
            folder = current.absolutePath();
    }
    const QString chosen = UiServices().ExistingFileName(HelpFileFilter, folder);
    // Setting the text runs SettingEdited, which records the absolute path as the help file.
    if (!chosen.isEmpty())
        edHelpFile->setText(QFileInfo(chosen).absoluteFilePath());
}

bool TOptionsSyntaxPage::Commit(bool useIni, TCustomHighlighter *active, bool &repick)
{
    // Reset first, so the caller's flag never keeps an earlier result.
    repick = false;
    std::vector<tarvel::THighlighterInstance> changed;
    // The catalogue's instances are walked, and a changed highlighter enters the list once for
    // each instance that refers to it.
    for (const tarvel::THighlighterInstance &instance : catalogue_.Instances()) {
        const auto it = changes_.find(instance.Highlighter);
        if (it == changes_.end())
            continue;
        changed.push_back(instance);
        // A new filter may assign the document's file to another language.
        if (it->second.Settings && (instance.Highlighter == active || active == catalogue_.PlainText()))
            repick = true;
    }
    // Cleared before the write, so a later Revert restores nothing whatever the write returns.
    changes_.clear();
    // With nothing changed, no file is written and the result is true.
    return changed.empty() || TSettingsStore::WriteHighlighterSettings(changed, useIni);
}

void TOptionsSyntaxPage::Revert()
{
    // Each highlighter reads back the state that Touch saved before its first edit.
    for (auto &[h, change] : changes_)
        h->ReadSettings(change.Before);
    changes_.clear();
}

bool TOptionsSyntaxPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only Escape aimed at the sample is taken; returning true keeps the editor from seeing the
    // key.
    if (watched == SampleEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        emit CancelRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
