#include "app/DocumentLoader.h"

#include "app/CodeEdit.h"
#include "app/DocumentFile.h"
#include "base/LineBreaks.h"
#include "base/Utf8.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"
#include "encoding/TextBlocks.h"
#include "encoding/TextFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

#include <malloc.h>

namespace {

using Sci = QsciScintillaBase;

// Blocks read ahead of the window's thread: enough to keep it busy, little
// memory beside the text.
constexpr std::size_t MaxQueuedBlocks = 3;
constexpr int FullPercent = 100;
// A conversion's share of its progress spent writing the text in the old
// encoding; reading it in the new one and putting it in take the rest.
constexpr int EncodePercent = 10;
// Text written in the old encoding at a time, between looks at Esc.
constexpr std::size_t EncodePieceSize = std::size_t(1) << 20;
// Room a filled document keeps beyond its text, so that the first edits do
// not make the control grow, and copy, the whole buffer at once.
constexpr std::uint64_t FillRoomDivisor = 20;
constexpr std::uint64_t MinFillRoom = std::uint64_t(1) << 16;

} // namespace

// The control's loader interface (SCI_CREATELOADER): a document filled on
// any thread, then handed to a view. Declared as the control declares it, in
// the global namespace under its own name, since the development package
// leaves that header out.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, std::ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;
};

std::uint64_t TDocumentLoader::BackgroundSize = std::uint64_t(16) << 20;
std::size_t TDocumentLoader::BlockSize = std::size_t(4) << 20;
int TDocumentLoader::SliceMilliseconds = 25;
std::size_t TDocumentLoader::FillAheadBlocks = std::numeric_limits<std::size_t>::max();

TDocumentLoader::TDocumentLoader(TCodeEdit *edit, const QString &fileName, int encoding, int ansiCodePage,
                                 QObject *parent)
    : QObject(parent), edit_(edit), fileName_(fileName), encoding_(encoding), ansiCodePage_(ansiCodePage),
      unencodableAt_(tarvel::NoOffset)
{
}

TDocumentLoader::TDocumentLoader(TCodeEdit *edit, const TConversion &conversion, QObject *parent)
    : QObject(parent), edit_(edit), encoding_(conversion.to), ansiCodePage_(conversion.toAnsiCodePage),
      converting_(true), conversion_(conversion), unencodableAt_(tarvel::NoOffset)
{
}

TDocumentLoader::~TDocumentLoader()
{
    StopWorker();
    ReleaseFilling();
}

// Freeing a half-filled document of hundreds of megabytes takes tens of
// milliseconds: a thread of its own does it, as nothing else knows it.
void TDocumentLoader::ReleaseFilling()
{
    if (ILoader *filling = std::exchange(filling_, nullptr))
        std::thread([filling] { filling->Release(); }).detach();
}

void TDocumentLoader::Start()
{
    if (!edit_ || running_)
        return;
    running_ = true;
    wasReadOnly_ = edit_->isReadOnly();
    sci_ = edit_;
    if (converting_) {
        // The worker reads the text where it lies: nothing may change it.
        edit_->SendScintilla(Sci::SCI_SETREADONLY, 1UL);
        text_ = EditorText(edit_);
        formerSize_ = text_.size();
        expected_ = std::max<std::uint64_t>(1, formerSize_);
        selStart_ = std::uint64_t(edit_->SendScintilla(Sci::SCI_GETSELECTIONSTART));
        selEnd_ = std::uint64_t(edit_->SendScintilla(Sci::SCI_GETSELECTIONEND));
        topLine_ = edit_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        wasModified_ = edit_->IsModified();
        worker_ = std::thread([this] { Convert(); });
        return;
    }
    // Until the text is known, an estimate for the progress: the file's size.
    expected_ = std::max<std::uint64_t>(1, std::uint64_t(QFileInfo(fileName_).size()));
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
    bool filled = true;
    const bool read = tarvel::ReadTextFileBlocks(
        LocalFileName(fileName_), encoding_, ansiCodePage_, BlockSize,
        [&](std::string &block) {
            filled = Fill(block, info);
            return filled && !cancelled_;
        },
        info, message,
        [this](std::uint64_t size) {
            const std::lock_guard lock(mutex_);
            hint_ = size;
            hinted_ = true;
        },
        MaxEditorTextSize);
    bool ok = read;
    if (ok && filled && fillMode_ && !firstBlock_.empty()) {
        // A text of one block: its size is known only now.
        filled = StartFilling(firstBlock_.size()) && AddToFilling(firstBlock_);
        firstBlock_ = std::string();
    }
    if (read && !filled)
        message = "There is not enough memory to open \"" + LocalFileName(fileName_) + "\".";
    const std::lock_guard lock(mutex_);
    done_ = true;
    ok_ = ok && filled;
    filledWhole_ = ok_ && fillMode_ && filling_;
    error_ = message;
    found_.codePage = info.Encoding;
    found_.hasUtf8Bom = info.HasUtf8Bom;
    PostPump();
}

// The first block goes to the shown document, every block (the first too)
// into the filled one, which is made once the text's exact size is known.
// A text whose size is only bounded (UTF-16) goes the shown document's way.
// False when the control has no memory for the text.
bool TDocumentLoader::Fill(std::string &block, const tarvel::TTextFileInfo &info)
{
    if (block.empty())
        return true;
    std::uint64_t size = 0;
    bool sized = false;
    {
        const std::lock_guard lock(mutex_);
        if (!fillDecided_) {
            fillDecided_ = true;
            fillMode_ = tarvel::ResolveCodePage(info.Encoding, ansiCodePage_) != tarvel::cpUtf16;
        }
        size = hint_;
        sized = hinted_;
    }
    if (!fillMode_) {
        PushBlock(block);
        return true;
    }
    if (!filling_ && firstBlock_.empty()) {
        // The first screen, and a copy for the filled document; the block is
        // empty after it.
        firstBlock_ = block;
        PushBlock(block);
    }
    if (!filling_) {
        if (!sized) {
            if (block.empty())
                return true; // the first block waits for the size
            // No exact size after all: the shown document takes the text.
            {
                const std::lock_guard lock(mutex_);
                fillMode_ = false;
            }
            firstBlock_ = std::string();
            PushBlock(block);
            return true;
        }
        if (!StartFilling(size) || !AddToFilling(firstBlock_))
            return false;
        firstBlock_ = std::string();
    }
    if (!AddToFilling(block))
        return false;
    block.clear();
    const std::lock_guard lock(mutex_);
    PostPump();
    return true;
}

bool TDocumentLoader::AddToFilling(std::string_view text)
{
    if (text.empty())
        return true;
    if (filling_->AddData(text.data(), std::ptrdiff_t(text.size())) != 0)
        return false;
    filledNonBreak_ += text.size() - tarvel::CountLineBreakBytes(text.data(), text.size());
    filled_ += text.size();
    return true;
}

// The converted text goes into a document of its own, made once its size is
// known (after the first block for a single-byte page); the shown one stays
// as it is until the end.
bool TDocumentLoader::FillConverted(std::string &block)
{
    if (block.empty())
        return true;
    if (!filling_) {
        std::uint64_t size = 0;
        bool sized = false;
        {
            const std::lock_guard lock(mutex_);
            size = hint_;
            sized = hinted_;
        }
        if (!sized && firstBlock_.empty()) {
            firstBlock_ = std::move(block);
            block.clear();
            return true;
        }
        // Without a size the document grows as it fills, still here.
        if (!StartFilling(sized ? size : firstBlock_.size() + block.size()) || !AddToFilling(firstBlock_))
            return false;
        firstBlock_ = std::string();
    }
    if (!AddToFilling(block))
        return false;
    block.clear();
    std::unique_lock lock(mutex_);
    ++blocksFilled_;
    PostPump();
    room_.wait(lock, [this] { return cancelled_ || blocksFilled_ - blocksShown_ < FillAheadBlocks; });
    return true;
}

// On the worker: the document is made, and its buffer sized and touched,
// here rather than on the window's thread.
bool TDocumentLoader::StartFilling(std::uint64_t size)
{
    const std::uint64_t room = std::max(size / FillRoomDivisor, MinFillRoom);
    filling_ = reinterpret_cast<ILoader *>(
        sci_->SendScintilla(Sci::SCI_CREATELOADER, static_cast<unsigned long>(size + room), 0L));
    return filling_ != nullptr;
}

void TDocumentLoader::PushBlock(std::string &block)
{
    if (block.empty())
        return;
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return cancelled_ || blocks_.size() < MaxQueuedBlocks; });
    if (cancelled_)
        return;
    blocks_.push_back(std::move(block));
    block.clear();
    // A block the window's thread is done with: its memory is touched
    // already and needs no fresh pages.
    if (!spares_.empty()) {
        block.swap(spares_.back());
        spares_.pop_back();
    }
    PostPump();
}

void TDocumentLoader::Convert()
{
    const std::uint64_t selStart = std::min<std::uint64_t>(selStart_, text_.size());
    placeLeft_ = tarvel::utf8::CountCharacters(text_.substr(0, selStart));
    selectionChars_ = tarvel::utf8::CountCharacters(text_.substr(selStart, selEnd_ - selStart));
    std::string bytes;
    bool ok = EncodeText(bytes);
    // From here on the control's text is no longer read.
    text_ = {};
    std::string message;
    bool filled = true;
    if (ok && !cancelled_) {
        const tarvel::TReinterpretResult result = tarvel::ReinterpretBytesBlocks(
            bytes, conversion_.to, conversion_.toAnsiCodePage, BlockSize,
            [this, &filled](std::string &block) {
                FindPlaces(block);
                filled = FillConverted(block);
                return filled && !cancelled_;
            },
            [this](std::uint64_t size) {
                const std::lock_guard lock(mutex_);
                hint_ = size;
                hinted_ = true;
            },
            MaxEditorTextSize);
        ok = !result.Stopped && !result.TooLarge;
        bytes = std::string();
        // A text of one block, or none.
        if (ok && !filling_)
            filled = StartFilling(firstBlock_.size()) && AddToFilling(firstBlock_);
        firstBlock_ = std::string();
        if (result.TooLarge)
            message = "The text is too large to be read in " +
                      tarvel::EncodingDisplayName(conversion_.to, conversion_.toAnsiCodePage) + ".";
        else if (!filled)
            message = "There is not enough memory to convert the text.";
        ok = ok && filled;
    } else if (!ok && unencodableAt_ == tarvel::NoOffset) {
        message = "The text cannot be written in " +
                  tarvel::EncodingDisplayName(conversion_.from.codePage, conversion_.fromAnsiCodePage) + ".";
    }
    const std::lock_guard lock(mutex_);
    done_ = true;
    ok_ = ok;
    filledWhole_ = ok && filling_;
    error_ = message;
    found_.codePage = conversion_.to;
    found_.hasUtf8Bom = conversion_.to == tarvel::cpUtf8;
    PostPump();
}

// Blocks end between characters, so counting them one by one counts the
// whole text.
void TDocumentLoader::FindPlaces(std::string_view block)
{
    std::size_t pos = 0;
    while (placesFound_ < 2) {
        pos = tarvel::utf8::AdvanceCharacters(block, pos, placeLeft_);
        if (placeLeft_ > 0)
            break;
        places_[placesFound_++] = placeBytes_ + pos;
        placeLeft_ = selectionChars_;
    }
    placeBytes_ += block.size();
}

// Places the text never reached are its end, as the control would have it.
void TDocumentLoader::SelectPlaces()
{
    const unsigned long length = static_cast<unsigned long>(edit_->SendScintilla(Sci::SCI_GETLENGTH));
    const unsigned long anchor = placesFound_ > 0 ? static_cast<unsigned long>(places_[0]) : length;
    const long end = placesFound_ > 1 ? long(places_[1]) : long(length);
    edit_->SendScintilla(Sci::SCI_SETSEL, anchor, end);
    edit_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topLine_));
}

// The control's text in the old encoding, piece by piece so that Esc is seen.
bool TDocumentLoader::EncodeText(std::string &bytes)
{
    tarvel::TTextEncoder encoder(conversion_.from.codePage, conversion_.fromAnsiCodePage, conversion_.replace);
    if (!encoder.IsValid())
        return false;
    bytes = tarvel::ByteOrderMark(conversion_.from.codePage, conversion_.from.hasUtf8Bom);
    bytes.reserve(text_.size() + bytes.size());
    std::size_t pos = 0;
    do {
        if (cancelled_)
            return false;
        const std::size_t n = std::min(EncodePieceSize, text_.size() - pos);
        if (!encoder.Encode(text_.data() + pos, n, bytes, pos + n >= text_.size())) {
            unencodableAt_ = encoder.FailOffset();
            return false;
        }
        pos += n;
        encoded_ = pos;
        const std::lock_guard lock(mutex_);
        PostPump();
    } while (pos < text_.size());
    return true;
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
    if (converting_) {
        PumpConversion();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::string block;
        bool finished = false;
        bool pending = false;
        {
            std::unique_lock lock(mutex_);
            if (!TakePumpTurn())
                return;
            // The buffer sized once, so that it never grows and copies
            // itself; only after the first screen is in and shown, since
            // the control clears all of it at once. A filled document is
            // sized on the worker.
            fillShown_ = fillMode_;
            if (hinted_ && !allocated_ && appended_ > 0) {
                allocated_ = true;
                if (edit_ && !fillMode_)
                    edit_->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(hint_ + 1));
            }
            if (!blocks_.empty()) {
                block = std::move(blocks_.front());
                blocks_.pop_front();
                room_.notify_one();
            } else if (done_) {
                finished = true;
            } else {
                // The worker posts again with the next block, or as it fills.
                if (fillMode_)
                    pending = true;
                else
                    return;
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
        if (pending) {
            ReportProgress();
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
    ReportProgress();
}

// Called with the mutex held: the posted pump runs; false when it has
// nothing to do any more.
bool TDocumentLoader::TakePumpTurn()
{
    pumpPosted_ = false;
    if (!running_ || cancelled_)
        return false;
    if (hinted_)
        expected_ = std::max<std::uint64_t>(1, hint_);
    return true;
}

// The window's thread only shows how far the worker is, until it is done.
void TDocumentLoader::PumpConversion()
{
    bool finished = false;
    {
        const std::lock_guard lock(mutex_);
        if (!TakePumpTurn())
            return;
        finished = done_;
        blocksShown_ = blocksFilled_;
        room_.notify_one();
    }
    if (finished)
        Finish();
    else
        ReportProgress();
}

void TDocumentLoader::ReportProgress()
{
    std::uint64_t percent = (fillShown_ ? filled_.load() : appended_) * FullPercent / expected_;
    if (converting_)
        percent = encoded_ * EncodePercent / std::max<std::uint64_t>(1, formerSize_) +
                  filled_ * (FullPercent - EncodePercent) / expected_;
    const int shown = int(std::min<std::uint64_t>(FullPercent - 1, percent));
    if (shown != percent_) {
        percent_ = shown;
        emit Progress(percent_);
    }
}

void TDocumentLoader::Finish()
{
    ILoader *filled = filledWhole_ ? std::exchange(filling_, nullptr) : nullptr;
    Abandon();
    if (!edit_) {
        if (filled)
            filled->Release();
        return;
    }
    if (converting_) {
        // The former document's own lock, which the converted one takes over.
        RestoreReadOnly();
        if (filled) {
            edit_->AdoptConversion(filled->ConvertToDocument(), filledNonBreak_, wasModified_, conversion_.undoToken);
            SelectPlaces();
        }
        percent_ = FullPercent;
        emit Finished(ok_, QFile::decodeName(error_.c_str()), found_);
        return;
    }
    if (filled) {
        // The whole text takes the first block's place; the view stays where
        // it was within that block.
        const long top = edit_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        const long anchor = edit_->SendScintilla(Sci::SCI_GETANCHOR);
        const long caret = edit_->SendScintilla(Sci::SCI_GETCURRENTPOS);
        edit_->AdoptDocument(filled->ConvertToDocument(), filledNonBreak_);
        edit_->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        edit_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
    }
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
    Abandon();
    // A conversion never touched the shown document.
    if (edit_ && converting_) {
        RestoreReadOnly();
    } else if (edit_) {
        edit_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
        edit_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        RestoreReadOnly();
    }
}

void TDocumentLoader::Abandon()
{
    if (!running_)
        return;
    StopWorker();
    running_ = false;
    ReleaseFilling();
    ReleaseBlocks();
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
