#pragma once
// Watches one document's file for changes made by other programs. The folder
// is watched too: a program that saves by writing a new file and renaming it
// over ours replaces the file the watch was on.

#include "base/FileStamp.h"

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

class TFileWatch final : public QObject {
    Q_OBJECT
public:
    // A burst of changes (a log being written) is looked at once per period.
    static constexpr int CoalesceMs = 500;
    // The folder is watched this long after the file: adding a watch walks
    // the folder's entries, which in a large folder holds up the first paint.
    static constexpr int FolderDelayMs = 250;

    explicit TFileWatch(QObject *parent = nullptr);

    // Watches the file as it is now; an empty name stops watching.
    void Watch(const QString &fileName);
    // The file as it is now is what the document holds (after a load or one
    // of our own saves), so it is no change.
    void Rearm();
    QString FileName() const { return fileName_; }

    // A change was noticed and waits for the timer.
    bool Pending() const;
    // The timer's work: compares the file with what was last taken and tells.
    void Check();

signals:
    void Changed(); // the file has other content or is another file now
    void Removed(); // the file is gone (deleted or moved away)

private:
    void Noticed(const QString &path);
    void WatchPaths();
    void WatchFolder();

    QFileSystemWatcher *watcher_;
    QTimer *timer_;
    QTimer *folderTimer_;
    QString fileName_;
    tarvel::TFileStamp stamp_;
};
