#pragma once
// Writes a large text to its file on a worker thread, through the atomic
// writer, while the window goes on answering. The text must not change or
// move until Finished: the document is read-only meanwhile.

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

class TDocumentSaver : public QObject {
    Q_OBJECT
public:
    // Texts from this size on are written in the background.
    static std::uint64_t BackgroundSize;

    enum class TOutcome { Written, Failed, Unencodable, Cancelled };

    TDocumentSaver(std::string_view text, const QString &fileName, int codePage, bool hasUtf8Bom,
                   int ansiCodePage, bool replace, QObject *parent = nullptr);
    // Stops the write (the file stays as it was) and waits for the worker.
    ~TDocumentSaver() override;

    void Start();
    // The file stays as it was (unless the write was done already); Finished
    // comes at once.
    void Cancel();
    bool Running() const { return running_; }

signals:
    void Progress(int percent);
    // unencodableAt: offset in the text of the first character the encoding
    // cannot hold (Unencodable only).
    void Finished(TDocumentSaver::TOutcome outcome, const QString &error, quint64 unencodableAt);

private:
    void Work();
    void Report();
    void Done();
    void StopWorker();

    std::string_view text_;
    std::string path_;
    int codePage_;
    bool hasUtf8Bom_;
    int ansiCodePage_;
    bool replace_;
    bool running_ = false;
    int percent_ = 0;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> workerPercent_{0};
    std::atomic<bool> reportPosted_{false};
    // Written by the worker before it posts its end.
    TOutcome outcome_ = TOutcome::Failed;
    std::string error_;
    std::uint64_t unencodableAt_ = 0;
};
