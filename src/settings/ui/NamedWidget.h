#pragma once
// Widgets of the options dialog carry their component names, so tests and
// style sheets find them.

#include <QLatin1String>

template <class W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
