#pragma once
// Files dragged from a file manager onto the window: which local files the
// drag carries, and a filter that lets any widget take them.

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;

// The local files a drag carries, in its order; other addresses are left out.
QStringList DroppedLocalFiles(const QMimeData *mime);

// Accepts drags of local files on the widgets it is installed on and hands
// the dropped names over once the drop has finished, so that questions
// asked while opening do not hold the file manager.
class TFileDropFilter final : public QObject {
public:
    using TOpen = std::function<void(const QStringList &names)>;
    TFileDropFilter(QObject *parent, TOpen open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TOpen open_;
};
