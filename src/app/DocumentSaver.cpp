/*
 * Runs tarvel::WriteTextFile on a worker thread and hands its progress and its end back to the
 * window's thread through queued calls. The worker's callback keeps the latest percent in an
 * atomic, posts at most one Report at a time, and lets the write go on only while cancelled_ is
 * unset. The worker stores outcome, error and offset, and then posts Done, which joins it and
 * emits Finished. running_ lets Done through once, so the Done that Cancel calls at once makes the
 * posted one do nothing.
 */
#include "app/DocumentSaver.h"

#include "app/DocumentFile.h"
#include "encoding/Convert.h"
#include "encoding/TextFile.h"

#include <QFile>

namespace {

constexpr int FullPercent = 100;

} // namespace

// 16 << 20 is 16,777,216 bytes.
std::uint64_t TDocumentSaver::BackgroundSize = std::uint64_t(16) << 20;

TDocumentSaver::TDocumentSaver(std::string_view text, const QString &fileName, int codePage, bool hasUtf8Bom,
                               int ansiCodePage, bool replace, QObject *parent)
    : QObject(parent), text_(text), path_(LocalFileName(fileName)), codePage_(codePage), hasUtf8Bom_(hasUtf8Bom),
      ansiCodePage_(ansiCodePage), replace_(replace)
{
}

TDocumentSaver::~TDocumentSaver()
{
    Cancel();
}

void TDocumentSaver::Start()
{
    if (running_)
        return;
    running_ = true;
    worker_ = std::thread([this] { Work(); });
}

void TDocumentSaver::Work()
{
    std::string message;
    const bool ok = tarvel::WriteTextFile(
        path_, text_, codePage_, hasUtf8Bom_, ansiCodePage_, replace_, message,
        [this](std::uint64_t done, std::uint64_t total) {
            // A total of 0 reads as done; for example, 3 of 8 bytes gives 300 / 8 = 37.
            const int percent = total ? int(done * FullPercent / total) : FullPercent;
            // The exchange stores the new percent and tells whether it changed; reportPosted_
            // keeps a second Report from being queued while one waits.
            if (percent != workerPercent_.exchange(percent) && !reportPosted_.exchange(true))
                QMetaObject::invokeMethod(this, &TDocumentSaver::Report, Qt::QueuedConnection);
            // Once Cancel sets the flag, the callback answers false.
            return !cancelled_;
        });
    if (ok) {
        outcome_ = TOutcome::Written;
    } else if (cancelled_) {
        outcome_ = TOutcome::Cancelled;
    } else {
        // Only a failed write costs the pass that finds the character.
        const std::uint64_t at =
            replace_ ? tarvel::NoOffset : tarvel::FindUnencodable(text_, codePage_, ansiCodePage_);
        // With replace set, the search is skipped, so any failure is Failed.
        outcome_ = at != tarvel::NoOffset ? TOutcome::Unencodable : TOutcome::Failed;
        unencodableAt_ = at;
        error_ = message;
    }
    QMetaObject::invokeMethod(this, &TDocumentSaver::Done, Qt::QueuedConnection);
}

void TDocumentSaver::Report()
{
    // Cleared before the read, so a percent stored after this point posts a fresh Report.
    reportPosted_ = false;
    const int percent = workerPercent_;
    if (running_ && percent != percent_) {
        percent_ = percent;
        emit Progress(percent_);
    }
}

void TDocumentSaver::Done()
{
    if (!running_)
        return;
    // Done is the worker's last post, so the join returns as soon as the thread ends; outcome_ is
    // read only after it.
    StopWorker();
    running_ = false;
    emit Finished(outcome_, QFile::decodeName(error_.c_str()), unencodableAt_);
}

void TDocumentSaver::Cancel()
{
    if (!running_)
        return;
    cancelled_ = true;
    // A write that ended before the stop counts as what it was.
    Done();
}

void TDocumentSaver::StopWorker()
{
    if (worker_.joinable())
        worker_.join();
}
