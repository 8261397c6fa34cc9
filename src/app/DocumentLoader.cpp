#include "app/DocumentLoader.h"

#include "app/CodeEdit.h"
#include "app/DocumentFile.h"
#include "encoding/TextFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <malloc.h>

namespace {

using Sci = QsciScintillaBase;

// Blocks read ahead of the window's thread: enough to keep it busy, little
// memory beside the text.
constexpr std::size_t MaxQueuedBlocks = 3;
constexpr int FullPercent = 100;

} // namespace

std::uint64_t TDocumentLoader::BackgroundSize = std::uint64_t(16) << 20;
std::size_t TDocumentLoader::BlockSize = std::size_t(4) << 20;
int TDocumentLoader::SliceMilliseconds = 25;

TDocumentLoader::TDocumentLoader(TCodeEdit *edit, const QString &fileName, int encoding, int ansiCodePage,
                                 QObject *parent)
    : QObject(parent), edit_(edit), fileName_(fileName), encoding_(encoding), ansiCodePage_(ansiCodePage)
{
}

TDocumentLoader::~TDocumentLoader()
{
    StopWorker();
}

void TDocumentLoader::Start()
{
    if (!edit_ || running_)
        return;
    running_ = true;
    // Until the text is known, an estimate for the progress: the file's size.
    expected_ = std::max<std::uint64_t>(1, std::uint64_t(QFileInfo(fileName_).size()));
    wasReadOnly_ = edit_->isReadOnly();
    edit_->SendScintilla(Sci::SCI_SETREADONLY, 0UL);
    edit_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
    edit_->SendScintilla(Sci::SCI_CLEARALL);
    edit_->SendScintilla(Sci::SCI_SETSAVEPOINT);
    // Typing is refused while the text comes in.
    edit_->SendScintilla(Sci::SCI_SETREADONLY, 1UL);
    worker_ = std::thread([this] { Work(); });
}

void TDocumentLoader::Work()
{
    tarvel::TTextFileInfo info;
    std::string message;
    const bool ok = tarvel::ReadTextFileBlocks(
        LocalFileName(fileName_), encoding_, ansiCodePage_, BlockSize,
        [this](std::string &block) {
            if (block.empty())
                return !cancelled_;
            std::unique_lock lock(mutex_);
            room_.wait(lock, [this] { return cancelled_ || blocks_.size() < MaxQueuedBlocks; });
            if (cancelled_)
                return false;
            blocks_.push_back(std::move(block));
            block.clear();
            // A block the window's thread is done with: its memory is
            // touched already and needs no fresh pages.
            if (!spares_.empty()) {
                block.swap(spares_.back());
                spares_.pop_back();
            }
            PostPump();
            return true;
        },
        info, message,
        [this](std::uint64_t size) {
            const std::lock_guard lock(mutex_);
            hint_ = size;
            hinted_ = true;
        },
        MaxEditorTextSize);
    const std::lock_guard lock(mutex_);
    done_ = true;
    ok_ = ok;
    error_ = message;
    found_.codePage = info.Encoding;
    found_.hasUtf8Bom = info.HasUtf8Bom;
    PostPump();
}

// Called with the mutex held.
void TDocumentLoader::PostPump()
{
    if (pumpPosted_)
        return;
    pumpPosted_ = true;
    QMetaObject::invokeMethod(this, &TDocumentLoader::Pump, Qt::QueuedConnection);
}

void TDocumentLoader::Pump()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::string block;
        bool finished = false;
        {
            std::unique_lock lock(mutex_);
            pumpPosted_ = false;
            if (!running_ || cancelled_)
                return;
            if (hinted_)
                expected_ = std::max<std::uint64_t>(1, hint_);
            // The buffer sized once, so that it never grows and copies
            // itself; only after the first screen is in and shown, since
            // the control clears all of it at once.
            if (hinted_ && !allocated_ && appended_ > 0) {
                allocated_ = true;
                if (edit_)
                    edit_->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(hint_ + 1));
            }
            if (!blocks_.empty()) {
                block = std::move(blocks_.front());
                blocks_.pop_front();
                room_.notify_one();
            } else if (done_) {
                finished = true;
            } else {
                return; // the worker posts again with the next block
            }
            // Back to the event loop after this block: posted anew so that
            // painting and keys come in between.
            if (!finished && clock.elapsed() >= SliceMilliseconds)
                PostPump();
        }
        if (finished) {
            Finish();
            return;
        }
        const bool first = appended_ == 0;
        Append(block);
        block.clear();
        {
            const std::lock_guard lock(mutex_);
            spares_.push_back(std::move(block));
            // The first screen is painted before anything else is done.
            if (first)
                PostPump();
        }
        if (first || clock.elapsed() >= SliceMilliseconds)
            return;
    }
}

void TDocumentLoader::Append(const std::string &block)
{
    if (!edit_)
        return;
    edit_->SendScintilla(Sci::SCI_SETREADONLY, 0UL);
    edit_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(block.size()), block.data());
    edit_->SendScintilla(Sci::SCI_SETREADONLY, 1UL);
    appended_ += block.size();
    const int percent = int(std::min<std::uint64_t>(FullPercent - 1, appended_ * FullPercent / expected_));
    if (percent != percent_) {
        percent_ = percent;
        emit Progress(percent_);
    }
}

void TDocumentLoader::Finish()
{
    StopWorker();
    running_ = false;
    ReleaseBlocks();
    if (!edit_)
        return;
    edit_->SendScintilla(Sci::SCI_SETREADONLY, 0UL);
    if (ok_)
        AdoptLineBreak(edit_);
    else
        edit_->SendScintilla(Sci::SCI_CLEARALL);
    edit_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    edit_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    edit_->SendScintilla(Sci::SCI_SETSAVEPOINT);
    RestoreReadOnly();
    percent_ = FullPercent;
    emit Finished(ok_, QFile::decodeName(error_.c_str()), found_);
}

void TDocumentLoader::Cancel()
{
    if (!running_)
        return;
    StopWorker();
    running_ = false;
    ReleaseBlocks();
    if (edit_) {
        edit_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
        edit_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        RestoreReadOnly();
    }
}

void TDocumentLoader::RestoreReadOnly()
{
    edit_->SendScintilla(Sci::SCI_SETREADONLY, wasReadOnly_ ? 1UL : 0UL);
}

void TDocumentLoader::ReleaseBlocks()
{
    {
        const std::lock_guard lock(mutex_);
        spares_.clear();
        spares_.shrink_to_fit();
    }
    // The worker's blocks were freed into its own heap, which keeps them
    // unless told: that would be tens of megabytes beside a large text.
    malloc_trim(0);
}

void TDocumentLoader::StopWorker()
{
    if (!worker_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        // A worker that is done has nothing left to stop.
        if (!done_)
            cancelled_ = true;
        blocks_.clear();
    }
    room_.notify_all();
    worker_.join();
}
