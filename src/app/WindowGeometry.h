#pragma once
// Where the main window opens when no size of it is stored yet.

#include <QRect>
#include <QSize>

// Share of the work area's width and height a first window takes.
constexpr int FirstStartShareNumerator = 2;
constexpr int FirstStartShareDenominator = 3;

// About two thirds of the work area, centred on it; the design size when the
// work area is unknown (no screen).
QRect FirstStartGeometry(const QRect &workArea, const QSize &designSize);
