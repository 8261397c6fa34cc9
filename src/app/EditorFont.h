#pragma once

#include <QFont>
#include <QStringList>

// The editor's face: the stored family when installed, else the font system's fixed-pitch
// match for that name (a metric-compatible alias), else the desktop's monospace face, never
// a proportional one. The stored name itself is left alone by the caller.
QFont EditorFont(const QString &family, int pointSize);

// Every installed fixed-pitch family, once each, sorted.
QStringList FixedPitchFamilies();
