/*
 * Holds the program's single options record, turns the auto-save interval from minutes into
 * milliseconds, and maps stored colour values to widget colours, looking system colours up in a
 * palette.
 */
#include "app/EditorOptions.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

TEditorOptions EditorOptions;

int AutoSaveIntervalMs(int minutes)
{
    // For example, 3 minutes gives 180000 ms; 0 or a negative value gives one minute; anything
    // over 1440 gives one day, 86400000 ms, which still fits an int.
    constexpr qint64 msPerMinute = 60 * 1000;
    constexpr qint64 minutesPerDay = 24 * 60;
    // In 64 bits: the minutes of a settings file times 60000 overflow an int.
    return int(std::clamp<qint64>(minutes, 1, minutesPerDay) * msPerMinute);
}

QColor ToQColor(tarvel::TColor color)
{
    // The application palette is read at each call, so a changed palette applies to the next
    // conversion.
    return ToQColor(color, QApplication::palette());
}

QColor ToQColor(tarvel::TColor color, const QPalette &pal)
{
    if (color == tarvel::clNone)
        return {};
    if (!tarvel::isSystemColor(color))
        return QColor(tarvel::colorRed(color), tarvel::colorGreen(color), tarvel::colorBlue(color));
    // The low byte is the system colour index of the stored form; an index without a case of its
    // own falls back to the window colour.
    switch (static_cast<std::uint32_t>(color) & 0xFFu) {
    case 5: return pal.color(QPalette::Base);              // window background
    case 8: return pal.color(QPalette::Text);              // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);           // button face
    case 18: return pal.color(QPalette::ButtonText);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 23: return pal.color(QPalette::ToolTipText);      // info text
    case 24: return pal.color(QPalette::ToolTipBase);      // info background
    case 4: return pal.color(QPalette::Window);            // menu
    case 7: return pal.color(QPalette::WindowText);        // menu text
    case 16: return pal.color(QPalette::Mid);              // button shadow
    case 20: return pal.color(QPalette::Light);            // button highlight
    default: return pal.color(QPalette::Window);
    }
}
