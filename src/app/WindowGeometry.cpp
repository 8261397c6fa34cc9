/*
 * Takes two thirds of each side with integer division and centres the result: a 1920x1080 work
 * area at the origin gives a 1280x720 rectangle at (320, 180).
 */
#include "app/WindowGeometry.h"

QRect FirstStartGeometry(const QRect &workArea, const QSize &designSize)
{
    if (workArea.isEmpty())
        return QRect(QPoint(), designSize);
    const QSize size(workArea.width() * FirstStartShareNumerator / FirstStartShareDenominator,
                     workArea.height() * FirstStartShareNumerator / FirstStartShareDenominator);
    QRect rect(QPoint(), size);
    rect.moveCenter(workArea.center());
    return rect;
}
