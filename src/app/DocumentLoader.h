#pragma once
// Reads a file into an editing control without holding up the window: a
// worker thread reads and decodes the file in blocks, and the window's thread
// appends them between events, so the first screen shows at once and the
// window keeps answering. The control is read-only until the text is in.
// A change of encoding reads the control's own text the same way: the worker
// writes it in the old encoding where it lies and reads those bytes in the
// new one into a document of its own, which takes the shown one's place at
// the end; undo goes back to the former document.

#include "app/DocumentEncoding.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TCodeEdit;
class ILoader;
namespace tarvel {
struct TTextFileInfo;
}

class TDocumentLoader : public QObject {
    Q_OBJECT
public:
    // Files from this size on load in the background; smaller ones load at
    // once, in well under the time a person notices.
    static std::uint64_t BackgroundSize;
    // Text the worker hands over at a time, and the time the window's thread
    // spends appending before it lets the events in again.
    static std::size_t BlockSize;
    static int SliceMilliseconds;
    // Blocks a conversion's worker fills ahead of the progress the window's
    // thread has shown: no limit, but for a test that looks at every step.
    static std::size_t FillAheadBlocks;

    TDocumentLoader(TCodeEdit *edit, const QString &fileName, int encoding, int ansiCodePage,
                    QObject *parent = nullptr);

    // The control's text written in one encoding and read in another.
    struct TConversion {
        TFileEncoding from;
        int fromAnsiCodePage = 0;
        int to = 0;
        int toAnsiCodePage = 0;
        bool replace = false; // write what the old encoding cannot hold as its replacement
        int undoToken = 0;    // a mark for the undo step, when not 0
    };
    TDocumentLoader(TCodeEdit *edit, const TConversion &conversion, QObject *parent = nullptr);
    // Stops the worker and waits for it.
    ~TDocumentLoader() override;

    // Empties the control and starts the read; a conversion leaves the shown
    // text as it is, read-only, until the end.
    void Start();
    // Stops the read: nothing more reaches the control and Finished never
    // comes. The control keeps what is in, with its former read-only state;
    // a conversion's control has its former text, state and undo history.
    void Cancel();
    // Stops the worker only: the control is about to go.
    void Abandon();
    int Percent() const { return percent_; }
    bool Running() const { return running_; }
    // Where a conversion found the first character the old encoding cannot
    // hold (Finished not ok, the text untouched), or tarvel::NoOffset.
    std::uint64_t UnencodableAt() const { return unencodableAt_; }

signals:
    void Progress(int percent);
    // The control holds the whole text (ok) or nothing (not ok, with why);
    // its undo history is empty and it is unmodified. A conversion's control
    // shows the new text, modified as the former one was, one undo step away
    // from the former document (ok), or its former text untouched (not ok).
    void Finished(bool ok, const QString &error, const TFileEncoding &found);

private:
    void Work();
    bool Fill(std::string &block, const tarvel::TTextFileInfo &info);
    bool StartFilling(std::uint64_t size);
    bool AddToFilling(std::string_view text);
    bool FillConverted(std::string &block);
    void ReleaseFilling();
    void Convert();
    bool EncodeText(std::string &bytes);
    void PushBlock(std::string &block);
    void FindPlaces(std::string_view block);
    void SelectPlaces();
    void PostPump();
    void Pump();
    void PumpConversion();
    bool TakePumpTurn();
    void Append(const std::string &block);
    void Finish();
    void StopWorker();
    void ReleaseBlocks();
    void RestoreReadOnly();
    void ReportProgress();

    QPointer<TCodeEdit> edit_;
    QString fileName_;
    int encoding_;
    int ansiCodePage_;
    bool wasReadOnly_ = false;
    bool running_ = false;
    int percent_ = 0;
    std::uint64_t appended_ = 0;
    std::uint64_t expected_ = 0; // decoded size, exact or estimated
    bool allocated_ = false;

    // A conversion's own state; the text is read in place until encoded.
    bool converting_ = false;
    TConversion conversion_;
    std::string_view text_;
    // The selection and the top line; the worker counts the selection in
    // characters in the former text and finds those counts in the new one,
    // since the control would take seconds for either on a huge text.
    std::uint64_t selStart_ = 0;
    std::uint64_t selEnd_ = 0;
    long topLine_ = 0;
    std::uint64_t placeLeft_ = 0;     // characters to pass to the next place
    std::uint64_t selectionChars_ = 0;
    std::uint64_t placeBytes_ = 0;    // bytes of the new text walked so far
    int placesFound_ = 0;
    std::uint64_t places_[2] = {};    // the new selection's start and end
    bool wasModified_ = false;
    std::uint64_t formerSize_ = 0;
    std::atomic<std::uint64_t> encoded_{0};

    // A large file's text goes into a document of the control's own kind on
    // the worker, and takes the shown one's place once it is all in: the
    // window's thread never sizes, fills or counts the lines of a huge
    // buffer. Only the first block of a file is put into the shown document,
    // for the first screen. Owned by the worker until done_, then by this.
    TCodeEdit *sci_ = nullptr;       // the control that makes such documents
    ILoader *filling_ = nullptr;
    bool fillDecided_ = false;       // the worker's: chosen at the first block
    bool fillMode_ = false;          // set with the first block
    bool fillShown_ = false;         // fillMode_, as the window's thread saw it
    bool filledWhole_ = false;       // the document holds the whole text
    std::string firstBlock_;         // until the size is known
    std::atomic<std::uint64_t> filled_{0};
    std::uint64_t filledNonBreak_ = 0; // bytes that are not line breaks
    std::size_t blocksFilled_ = 0;     // the worker's count, under the mutex
    std::size_t blocksShown_ = 0;      // the window's thread's
    std::uint64_t unencodableAt_;

    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    // Between the worker and the window's thread.
    std::mutex mutex_;
    std::condition_variable room_;
    std::deque<std::string> blocks_;
    std::vector<std::string> spares_; // appended, for the worker to fill again
    std::uint64_t hint_ = 0;
    bool hinted_ = false;
    bool pumpPosted_ = false;
    bool done_ = false;
    bool ok_ = false;
    std::string error_;
    TFileEncoding found_;
};
