/*
 * Implements the colour combo on top of QComboBox item data. Each colour entry carries its value
 * under ValueRole, and the last entry is a command flagged with CommandRole. selected_ is the
 * value the box stands for, and SetSelected maps it to an entry, inserting one custom entry before
 * the command when no listed one matches. Fill rebuilds everything and restores selected_, so it
 * can run again on palette changes. Chosen turns the user's activations into ColorChanged signals.
 */
#include "settings/ui/ColorBox.h"

#include "app/EditorOptions.h"
#include "app/Services.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace {

using tarvel::TColor;

struct TNamedColor {
    TColor Value;
    const char *Name;
};

constexpr TColor SystemColor(unsigned index)
{
    // Sets every bit of the top byte over the index; all the plain entries above have that byte
    // clear, so the two groups cannot match each other.
    return static_cast<TColor>(0xFF000000u | index);
}

// The 16 standard colours, the 4 extended ones, then the desktop's colours
// that follow its palette.
constexpr TNamedColor kColors[] = {
    {0x000000, "Black"},        {0x000080, "Maroon"},        {0x008000, "Green"},
    {0x008080, "Olive"},        {0x800000, "Navy"},          {0x800080, "Purple"},
    {0x808000, "Teal"},         {0x808080, "Gray"},          {0xC0C0C0, "Silver"},
    {0x0000FF, "Red"},          {0x00FF00, "Lime"},          {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},         {0xFF00FF, "Fuchsia"},       {0xFFFF00, "Aqua"},
    {0xFFFFFF, "White"},
    {0xC0DCC0, "Money Green"},  {0xF0CAA6, "Sky Blue"},      {0xF0FBFF, "Cream"},
    {0xA4A0A0, "Medium Gray"},
    {SystemColor(5), "Window"},           {SystemColor(8), "Window Text"},
    {SystemColor(13), "Highlight"},       {SystemColor(14), "Highlight Text"},
    {SystemColor(15), "Button Face"},     {SystemColor(18), "Button Text"},
    {SystemColor(16), "Button Shadow"},   {SystemColor(20), "Button Highlight"},
    {SystemColor(17), "Gray Text"},       {SystemColor(4), "Menu"},
    {SystemColor(7), "Menu Text"},        {SystemColor(24), "Info Background"},
    {SystemColor(23), "Info Text"},
};

const QString NoneCaption = QStringLiteral("None");
const QString CustomCaption = QStringLiteral("Custom...");
constexpr int ValueRole = Qt::UserRole;
constexpr int CommandRole = Qt::UserRole + 1; // the entry that opens the colour dialog
constexpr int SwatchSize = 16;

QIcon Swatch(TColor value)
{
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(Qt::darkGray));
    const QColor color = ToQColor(value);
    // A value that ToQColor turns into an invalid QColor is drawn as an empty framed square
    // crossed by a diagonal.
    if (color.isValid())
        painter.setBrush(color);
    painter.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    if (!color.isValid())
        painter.drawLine(0, SwatchSize - 1, SwatchSize - 1, 0);
    return QIcon(pixmap);
}

QString CustomName(TColor value)
{
    // QColor::name gives # and six hex digits, so every custom caption has the same length.
    return QStringLiteral("Custom (%1)").arg(ToQColor(value).name().toUpper());
}

} // namespace

TColorBox::TColorBox(bool offerNone, QWidget *parent) : QComboBox(parent), offerNone_(offerNone)
{
    setIconSize(QSize(SwatchSize, SwatchSize));
    // Wide enough for a custom entry, which comes after the size is settled.
    setMinimumContentsLength(int(CustomName(0xFFFFFF).size()));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Fill();
    connect(this, &QComboBox::activated, this, &TColorBox::Chosen);
}

void TColorBox::Fill()
{
    // clear() also removes the custom entry, so the selection is kept here and shown again after
    // the rebuild.
    const TColor keep = selected_;
    clear();
    customIndex_ = -1;
    if (offerNone_)
        addItem(Swatch(tarvel::clNone), NoneCaption, tarvel::clNone);
    for (const TNamedColor &c : kColors)
        addItem(Swatch(c.Value), QString::fromLatin1(c.Name), c.Value);
    addItem(CustomCaption);
    // The command entry has no value, so this flag is what lets IndexOf and Chosen tell it apart.
    setItemData(count() - 1, true, CommandRole);
    SetSelected(keep);
}

int TColorBox::IndexOf(TColor value) const
{
    for (int i = 0; i < count(); ++i)
        if (!itemData(i, CommandRole).toBool() && itemData(i, ValueRole).toInt() == value)
            return i;
    return -1;
}

void TColorBox::ShowCustom(TColor value)
{
    if (customIndex_ < 0) {
        // count() - 1 is the command's index before the insert; the command then moves down one
        // place.
        customIndex_ = count() - 1; // before "Custom..."
        insertItem(customIndex_, QString());
    }
    setItemText(customIndex_, CustomName(value));
    setItemIcon(customIndex_, Swatch(value));
    setItemData(customIndex_, value, ValueRole);
    setCurrentIndex(customIndex_);
}

void TColorBox::SetSelected(TColor value)
{
    // A box without "None" shows no entry for it.
    selected_ = value;
    const int index = IndexOf(value);
    // A match on the custom entry itself falls through to ShowCustom, which refreshes its caption
    // and swatch.
    if (index >= 0 && index != customIndex_)
        setCurrentIndex(index);
    else if (value == tarvel::clNone)
        setCurrentIndex(-1);
    else
        ShowCustom(value);
}

void TColorBox::Chosen(int index)
{
    if (itemData(index, CommandRole).toBool()) {
        QColor color = ToQColor(selected_);
        // When selected_ gives no valid QColor, the dialog starts from white.
        if (!color.isValid())
            color = Qt::white;
        if (!UiServices().ChooseColor(color)) {
            // The activation has already moved the box onto Custom...; this puts the display back
            // on the old value.
            SetSelected(selected_);
            return;
        }
        const TColor value = tarvel::rgbColor(color.red(), color.green(), color.blue());
        SetSelected(value);
        // Sent even when the dialog returns the colour already selected.
        emit ColorChanged(value);
        return;
    }
    const TColor value = itemData(index, ValueRole).toInt();
    // Picking the entry already shown sends nothing.
    if (value == selected_)
        return;
    selected_ = value;
    emit ColorChanged(value);
}

void TColorBox::changeEvent(QEvent *event)
{
    // System colours follow the desktop: their swatches are drawn again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        Fill();
    QComboBox::changeEvent(event);
}
