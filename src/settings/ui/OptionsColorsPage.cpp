/*
 * Builds the colours page of the options dialog: a list of editor elements, a background and a
 * foreground colour box, a default button, and a disabled code editor that previews the scheme.
 * The page edits its own copy of the scheme in scheme_. Load fills it from the options, and
 * ElementClick shows the current element's colours in the boxes. ColorChosen writes a user's
 * choice back and announces it with SchemeChanged. ColorPreview pushes scheme_ into the preview
 * after each change.
 */
#include "settings/ui/OptionsColorsPage.h"

#include "app/CodeEdit.h"
#include "app/EditorFont.h"
#include "settings/ui/ColorBox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// In the order of TColorElement.
const char *const kElementNames[ceCount] = {"Text", "Selected text", "Active line", "Gutter",
                                            "Matching brackets"};

// Short lines, so that the selection, the active line and the gutter show.
const char *const kPreviewText = "Colour scheme preview\n"
                                 "The gutter numbers the lines\n"
                                 "on the left of the text.\n"
                                 "\n"
                                 "Part of the text is selected,\n"
                                 "the rest of this line is the\n"
                                 "active line.\n"
                                 "Brackets: ( [ { } ] )\n"
                                 "End of the sample.";
constexpr int PreviewFirstLineNumber = 4;
constexpr int PreviewLines = 9;
constexpr int SelectionStartLine = 4, SelectionStartColumn = 8;
constexpr int SelectionEndLine = 5, SelectionEndColumn = 12;
constexpr int PreviewGutterDigits = 2;

} // namespace

TOptionsColorsPage::TOptionsColorsPage(QWidget *parent) : QWidget(parent)
{
    lbElement = new QListWidget(this);
    lbElement->setObjectName(QStringLiteral("lbElement"));
    for (const char *name : kElementNames)
        lbElement->addItem(QString::fromLatin1(name));
    // Takes the height the page has to spare, and at least shows every element.
    lbElement->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Row height times the element count, plus both frame edges, so every element name fits
    // without scrolling.
    lbElement->setMinimumHeight(lbElement->sizeHintForRow(0) * ceCount + 2 * lbElement->frameWidth());
    auto *elementLabel = new QLabel(QStringLiteral("&Element"), this);
    elementLabel->setBuddy(lbElement);

    clrBack = new TColorBox(false, this);
    clrBack->setObjectName(QStringLiteral("clrBack"));
    clrFore = new TColorBox(false, this);
    clrFore->setObjectName(QStringLiteral("clrFore"));
    auto *color = new QGroupBox(QStringLiteral("Color"), this);
    auto *colorForm = new QFormLayout(color);
    auto *backLabel = new QLabel(QStringLiteral("&Background:"), this);
    backLabel->setBuddy(clrBack);
    lblFore = new QLabel(QStringLiteral("&Foreground:"), this);
    lblFore->setObjectName(QStringLiteral("lblFore"));
    lblFore->setBuddy(clrFore);
    colorForm->addRow(backLabel, clrBack);
    colorForm->addRow(lblFore, clrFore);

    btnDefault = new QPushButton(QStringLiteral("&Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));

    PreviewEdit = new TCodeEdit(this);
    PreviewEdit->setObjectName(QStringLiteral("PreviewEdit"));
    PreviewEdit->LoadBytes(QByteArray(kPreviewText));
    PreviewEdit->SetGutter(true, true, PreviewGutterDigits);
    // Margin 0 shows set text instead of computed numbers, so the numbers below replace the real
    // ones.
    PreviewEdit->setMarginType(0, QsciScintilla::TextMarginRightJustified);
    for (int line = 0; line < PreviewLines; ++line)
        PreviewEdit->setMarginText(line, QString::number(line + PreviewFirstLineNumber),
                                   QsciScintillaBase::STYLE_LINENUMBER);
    PreviewEdit->setSelection(SelectionStartLine, SelectionStartColumn, SelectionEndLine,
                              SelectionEndColumn);
    PreviewEdit->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    // A disabled widget takes no input, so the sample text and its selection stay as set.
    PreviewEdit->setEnabled(false);

    auto *left = new QVBoxLayout;
    left->addWidget(elementLabel);
    left->addWidget(lbElement, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(color);
    right->addWidget(btnDefault, 0, Qt::AlignLeft);
    right->addStretch();
    auto *upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(PreviewEdit);

    connect(lbElement, &QListWidget::currentRowChanged, this, &TOptionsColorsPage::ElementClick);
    // Each box reports through its own lambda, which fixes the part of the element that receives
    // the value.
    connect(clrBack, &TColorBox::ColorChanged, this, [this](tarvel::TColor v) { ColorChosen(true, v); });
    connect(clrFore, &TColorBox::ColorChanged, this, [this](tarvel::TColor v) { ColorChosen(false, v); });
    connect(btnDefault, &QPushButton::clicked, this, &TOptionsColorsPage::ResetToDefault);
}

void TOptionsColorsPage::Load(const TEditorOptions &options)
{
    std::copy(std::begin(options.Colors), std::end(options.Colors), scheme_);
    PreviewEdit->SetEditorFont(EditorFont(options.FontName, options.FontSize));
    // Set after the font, since the height of nine lines depends on it.
    PreviewEdit->setFixedHeight(PreviewEdit->HeightForLines(PreviewLines));
    PreviewEdit->setFirstVisibleLine(0);
    lbElement->setCurrentRow(ceText);
    // setCurrentRow signals only when the row changes, so this call refreshes the boxes even when
    // the list already stood on Text.
    ElementClick();
    ColorPreview();
}

void TOptionsColorsPage::ElementClick()
{
    const int element = lbElement->currentRow();
    // currentRow is -1 while no row is selected.
    if (element < 0 || element >= ceCount)
        return;
    clrBack->SetSelected(scheme_[element].Background);
    // The active line has no text colour of its own.
    const bool hasForeground = element != ceActiveLine;
    clrFore->setEnabled(hasForeground);
    lblFore->setEnabled(hasForeground);
    // clrFore offers no None, so for the active line it shows no entry at all.
    clrFore->SetSelected(hasForeground ? scheme_[element].Foreground : tarvel::clNone);
}

void TOptionsColorsPage::ColorChosen(bool background, tarvel::TColor value)
{
    const int element = lbElement->currentRow();
    if (element < 0 || element >= ceCount)
        return;
    (background ? scheme_[element].Background : scheme_[element].Foreground) = value;
    ColorPreview();
    emit SchemeChanged();
}

void TOptionsColorsPage::ResetToDefault()
{
    // A default-built TEditorOptions supplies the default colours.
    const TEditorOptions defaults;
    std::copy(std::begin(defaults.Colors), std::end(defaults.Colors), scheme_);
    ColorPreview();
    // Refreshes the boxes, which still show the old colours of the current element.
    ElementClick();
}

void TOptionsColorsPage::ColorPreview()
{
    PreviewEdit->SetColorScheme(scheme_);
    // The outer pair of the brackets line shows the Matching brackets colours.
    using Sci = QsciScintillaBase;
    const TElementColors &brackets = scheme_[ceMatchingBrackets];
    const QColor fore = ToQColor(brackets.Foreground), back = ToQColor(brackets.Background);
    // An invalid colour leaves that style as SetColorScheme set it.
    if (fore.isValid())
        PreviewEdit->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_BRACELIGHT, fore);
    if (back.isValid())
        PreviewEdit->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, back);
    const QByteArray text(kPreviewText);
    PreviewEdit->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(text.indexOf('(')),
                               static_cast<long>(text.lastIndexOf(')')));
}
