// The document's large files: loads and saves that run beside the window,
// with their progress in the status bar and Esc to stop them.
#include "app/EditorDocument.h"

#include "app/CodeEdit.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentLoader.h"
#include "app/DocumentSaver.h"
#include "app/EditorForm.h"
#include "app/Services.h"
#include "app/ShellHost.h"
#include "encoding/Convert.h"

#include <QEventLoop>
#include <QFileInfo>

namespace {

using Sci = QsciScintillaBase;

} // namespace

// A load counts as running only while its loader object still exists (the QPointer reads null once
// it is deleted) and reports itself as running; IsSaving below tests the saver the same way.
bool TEditor::IsLoading() const
{
    return loader_ && loader_->Running();
}

bool TEditor::IsSaving() const
{
    return saver_ && saver_->Running();
}

void TEditor::SetProgress(const QString &text)
{
    // Repeated percentages are common, and returning early on them saves a refresh of every action
    // for each one.
    if (progress_ == text)
        return;
    progress_ = text;
    // Appending keeps the event loop busy, so it may not come to the idle
    // moment in which the status bar is brought up to date.
    ShellHost().RefreshActions();
}

// The caret is kept as a line and a display column rather than a byte position, because the same
// text decoded again can shift its byte offsets. Without a control, all three values stay zero.
TEditor::TViewPlace TEditor::CurrentPlace() const
{
    TViewPlace place;
    if (TCodeEdit *edit = CodeEditor()) {
        const long caret = edit->SendScintilla(Sci::SCI_GETCURRENTPOS);
        place.line = edit->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        place.column = edit->SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(caret));
        place.topLine = edit->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    }
    return place;
}

void TEditor::ReturnToPlace(const TViewPlace &place)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    const long lines = edit->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long caretLine = std::min(place.line, lines - 1);
    const long pos = edit->SendScintilla(Sci::SCI_FINDCOLUMN, static_cast<unsigned long>(caretLine), place.column);
    edit->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    edit->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(place.topLine));
}

// The bytes go back before the place is restored, since the place is looked up in that text. The
// stored copy is then emptied so a large former text is not kept in memory.
void TEditor::PutFormerTextBack()
{
    if (TCodeEdit *edit = CodeEditor())
        edit->LoadBytes(formerText_);
    formerText_ = QByteArray();
    ReturnToPlace(formerPlace_);
}

// Falls through to a read at once unless there is a control, no load is already running, the path
// is a regular file and its size reaches BackgroundSize. Every kind but Open keeps the current
// bytes and place, so that a failure or Esc can put them back. The loader is parented to the view,
// and each connection uses the loader as its context.
bool TEditor::StartBackgroundLoad(TLoadKind kind, int encoding)
{
    TCodeEdit *edit = CodeEditor();
    const QFileInfo info(fileName_);
    if (!edit || IsLoading() || !info.isFile() || std::uint64_t(info.size()) < TDocumentLoader::BackgroundSize)
        return false;
    loadKind_ = kind;
    if (kind != TLoadKind::Open) {
        formerPlace_ = CurrentPlace();
        formerText_ = edit->Bytes();
    }
    auto *loader = new TDocumentLoader(edit, fileName_, encoding, DocumentAnsiCodePage(charsetCodePage_), view_);
    loader_ = loader;
    QObject::connect(loader, &TDocumentLoader::Progress, loader, [this](int percent) {
        SetProgress(QStringLiteral("Loading %1 %").arg(percent));
    });
    QObject::connect(loader, &TDocumentLoader::Finished, loader,
                    [this, kind, encoding, loader](bool ok, const QString &error, const TFileEncoding &found) {
                        // deleteLater only schedules the deletion, so the loader stays valid while
                        // BackgroundLoadDone runs.
                        loader->deleteLater();
                        BackgroundLoadDone(kind, encoding, ok, error, found);
                    });
    SetProgress(QStringLiteral("Loading 0 %"));
    loader->Start();
    UpdateStatus();
    return true;
}

// Unlike StartBackgroundLoad, the size measured here is the control's text, not a file's. The
// encoding change is recorded before the start so the loader can mark its undo step with the
// token. codePage_ and the other fields change only in ConversionDone.
bool TEditor::StartConversion(int encoding, int charsetCodePage, bool replace)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || IsLoading() ||
        std::uint64_t(edit->SendScintilla(Sci::SCI_GETLENGTH)) < TDocumentLoader::BackgroundSize)
        return false;
    TDocumentLoader::TConversion conversion;
    conversion.from = {codePage_, hasUtf8Bom_};
    conversion.fromAnsiCodePage = DocumentAnsiCodePage(charsetCodePage_);
    conversion.to = encoding;
    conversion.toAnsiCodePage = DocumentAnsiCodePage(charsetCodePage);
    conversion.replace = replace;
    conversion.undoToken = RecordEncodingChange(EncodingAfter(encoding, charsetCodePage));
    loadKind_ = TLoadKind::Convert;
    auto *loader = new TDocumentLoader(edit, conversion, view_);
    loader_ = loader;
    QObject::connect(loader, &TDocumentLoader::Progress, loader, [this](int percent) {
        SetProgress(QStringLiteral("Converting %1 %").arg(percent));
    });
    QObject::connect(loader, &TDocumentLoader::Finished, loader,
                    [this, loader, encoding, charsetCodePage, replace](bool ok, const QString &error,
                                                                      const TFileEncoding &) {
                        loader->deleteLater();
                        // UnencodableAt is still readable here, because the deferred deletion has
                        // not happened yet.
                        ConversionDone(encoding, charsetCodePage, replace, ok, error, loader->UnencodableAt());
                    });
    SetProgress(QStringLiteral("Converting 0 %"));
    loader->Start();
    UpdateStatus();
    return true;
}

// When a character cannot be encoded and replacement was not yet used, the user is asked, and on
// yes the conversion runs again with replace set. A failure in that second run takes the error
// branch and is never asked about again.
void TEditor::ConversionDone(int encoding, int charsetCodePage, bool replaced, bool ok, const QString &error,
                             std::uint64_t unencodableAt)
{
    SetProgress({});
    TCodeEdit *edit = CodeEditor();
    if (ok) {
        ApplyEncoding(EncodingAfter(encoding, charsetCodePage));
    } else if (edit && unencodableAt != tarvel::NoOffset && !replaced) {
        // Nothing changed yet: asked now, the text is read again with
        // replacement characters.
        if (AskToReplaceUnencodable(edit, unencodableAt, codePage_, DocumentAnsiCodePage(charsetCodePage_),
                                    TUnencodableUse::Reinterpret, ShortTitle()))
            StartConversion(encoding, charsetCodePage, true);
    } else if (!error.isEmpty()) {
        ShowError(error);
    }
    UpdateStatus();
    UpdateModified();
    ShellHost().RefreshActions();
}

// Progress is cleared first, whichever kind finished. Each kind then settles its own state before
// the status, modified flag and actions are refreshed.
void TEditor::BackgroundLoadDone(TLoadKind kind, int encoding, bool ok, const QString &error,
                                 const TFileEncoding &found)
{
    SetProgress({});
    switch (kind) {
    case TLoadKind::Open:
        OpenDone(ok, error, found);
        break;
    case TLoadKind::Reload:
        ReloadDone(ok, error, found);
        break;
    case TLoadKind::Convert: // done in ConversionDone
        break;
    case TLoadKind::Reencode:
        // A successful reencode keeps the reader where they were and drops the former bytes. A
        // failure restores both.
        if (ok) {
            ApplyEncoding(EncodingAfter(encoding, charsetCodePage_));
            ReturnToPlace(formerPlace_);
            formerText_ = QByteArray();
        } else {
            PutFormerTextBack();
            ShowError(error);
        }
        break;
    }
    UpdateStatus();
    UpdateModified();
    ShellHost().RefreshActions();
}

// A save is stopped only by asking the saver to cancel; the nested loop in WriteInBackground then
// ends and tidies up. A load is torn down here at once.
bool TEditor::CancelBackgroundWork()
{
    if (IsSaving()) {
        saver_->Cancel();
        return true;
    }
    if (!IsLoading())
        return false;
    loader_->Cancel();
    loader_->deleteLater();
    SetProgress({});
    if (loadKind_ == TLoadKind::Convert) {
        // The shown text, its history and its place were never touched.
        SetNotice(QStringLiteral("The text was not converted."));
    } else if (loadKind_ != TLoadKind::Open) {
        // A reload or a change of encoding: the text read before stays.
        PutFormerTextBack();
        SetNotice(QStringLiteral("The file was not read again."));
    } else if (view_) {
        // Nothing of the file is written, and what came in is no change.
        view_->CloseForm();
    }
    UpdateStatus();
    UpdateModified();
    return true;
}

// Unlike CancelBackgroundWork, nothing is restored or closed here.
void TEditor::StopBackgroundWork()
{
    if (saver_)
        saver_->Cancel();
    if (loader_)
        loader_->Abandon();
}

bool TEditor::WriteInBackground(QString &error)
{
    // The nested event loop below may run the closing of the tab. This reference keeps the
    // document alive until the function returns, and it requires that the TEditor is owned by a
    // shared_ptr.
    const std::shared_ptr<TEditor> keep = shared_from_this();
    bool replace = false;
    // The loop runs a second time only after the user agreed to replace characters the encoding
    // cannot hold.
    for (;;) {
        TCodeEdit *edit = CodeEditor();
        if (!edit)
            return false;
        // The worker reads the control's buffer in place, so nothing may
        // change it until the write is done.
        const bool wasReadOnly = edit->isReadOnly();
        // The control's former read-only state is kept so it can be restored after the write.
        edit->SendScintilla(Sci::SCI_SETREADONLY, 1UL);
        auto *saver = new TDocumentSaver(EditorText(edit), fileName_, codePage_, hasUtf8Bom_,
                                         DocumentAnsiCodePage(charsetCodePage_), replace, view_);
        saver_ = saver;
        QEventLoop loop;
        // Starts as Cancelled, so a saver that ends without reporting Finished counts as stopped
        // and no message is shown.
        TDocumentSaver::TOutcome outcome = TDocumentSaver::TOutcome::Cancelled;
        quint64 unencodableAt = 0;
        QObject::connect(saver, &TDocumentSaver::Progress, saver,
                       [this](int percent) { SetProgress(QStringLiteral("Saving %1 %").arg(percent)); });
        // The lambda captures locals by reference. This holds only because loop.exec blocks until
        // it quits.
        QObject::connect(saver, &TDocumentSaver::Finished, &loop,
                       [&](TDocumentSaver::TOutcome result, const QString &message, quint64 at) {
                           outcome = result;
                           error = message;
                           unencodableAt = at;
                           loop.quit();
                       });
        SetProgress(QStringLiteral("Saving 0 %"));
        UpdateStatus();
        saver->Start();
        // Runs until Finished, which also comes when the view goes away.
        if (saver->Running())
            loop.exec();
        SetProgress({});
        // The saver may already be gone with the view, which leaves the QPointer null.
        if (saver_)
            saver_->deleteLater();
        // The control is fetched again because the view may have gone during the loop. In that
        // case the function returns without restoring read-only.
        edit = CodeEditor();
        if (!edit)
            return false;
        edit->SendScintilla(Sci::SCI_SETREADONLY, wasReadOnly ? 1UL : 0UL);
        UpdateStatus();
        switch (outcome) {
        case TDocumentSaver::TOutcome::Written:
            return true;
        case TDocumentSaver::TOutcome::Cancelled:
            error.clear();
            return false;
        case TDocumentSaver::TOutcome::Failed:
            return false;
        // Declining leaves error empty, so the caller shows nothing. Agreeing writes again with
        // replacement characters.
        case TDocumentSaver::TOutcome::Unencodable:
            error.clear();
            if (!AskToReplaceUnencodable(edit, unencodableAt, codePage_, DocumentAnsiCodePage(charsetCodePage_),
                                         TUnencodableUse::Save, ShortTitle()))
                return false;
            replace = true;
            break;
        }
    }
}
