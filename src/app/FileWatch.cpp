#include "app/FileWatch.h"

#include "app/DocumentFile.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

TFileWatch::TFileWatch(QObject *parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), timer_(new QTimer(this)), folderTimer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(CoalesceMs);
    connect(timer_, &QTimer::timeout, this, &TFileWatch::Check);
    folderTimer_->setSingleShot(true);
    folderTimer_->setInterval(FolderDelayMs);
    connect(folderTimer_, &QTimer::timeout, this, &TFileWatch::WatchFolder);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TFileWatch::Noticed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &TFileWatch::Noticed);
}

void TFileWatch::Watch(const QString &fileName)
{
    if (fileName != fileName_) {
        const QStringList watched = watcher_->files() + watcher_->directories();
        if (!watched.isEmpty())
            watcher_->removePaths(watched);
        fileName_ = fileName;
        folderTimer_->stop();
    }
    timer_->stop();
    Rearm();
}

void TFileWatch::Rearm()
{
    stamp_ = fileName_.isEmpty() ? tarvel::TFileStamp() : tarvel::ReadFileStamp(LocalFileName(fileName_));
    WatchPaths();
}

void TFileWatch::WatchPaths()
{
    if (fileName_.isEmpty())
        return;
    // A replaced or removed file drops out of the watch; the new one is
    // watched again once it is there.
    if (!watcher_->files().contains(fileName_) && QFileInfo(fileName_).isFile())
        watcher_->addPath(fileName_);
    if (watcher_->directories().isEmpty() && !folderTimer_->isActive())
        folderTimer_->start();
}

void TFileWatch::WatchFolder()
{
    if (fileName_.isEmpty())
        return;
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (!watcher_->directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_->addPath(folder);
    // A replacement made before the folder was watched is seen now.
    if (tarvel::ReadFileStamp(LocalFileName(fileName_)) != stamp_)
        Noticed(fileName_);
}

bool TFileWatch::Pending() const
{
    return timer_->isActive();
}

void TFileWatch::Noticed(const QString &path)
{
    // Not restarted by later changes: a file written without pause would
    // otherwise never be looked at.
    if (!timer_->isActive())
        timer_->start();
}

void TFileWatch::Check()
{
    timer_->stop();
    if (fileName_.isEmpty())
        return;
    WatchPaths();
    const tarvel::TFileStamp now = tarvel::ReadFileStamp(LocalFileName(fileName_));
    if (now == stamp_)
        return; // another file of the folder, or our own save
    const bool wasThere = stamp_.Exists;
    stamp_ = now;
    if (now.Exists)
        emit Changed();
    else if (wasThere)
        emit Removed();
}
