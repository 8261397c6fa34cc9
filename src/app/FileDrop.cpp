/*
 * Filters a drag's URLs down to local file names; the event filter accepts drags carrying any such
 * name and, on the drop itself, queues the stored callback with them.
 */
#include "app/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QStringList DroppedLocalFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

TFileDropFilter::TFileDropFilter(QObject *parent, TOpen open) : QObject(parent), open_(std::move(open)) {}

bool TFileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList names = DroppedLocalFiles(drop->mimeData());
    if (names.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(this, [open = open_, names] { open(names); }, Qt::QueuedConnection);
    return true;
}
