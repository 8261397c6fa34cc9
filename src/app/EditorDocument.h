#pragma once
// A document is two objects: TEditorForm, the view living in a tab page and
// owning the editing control, and TEditor, which implements the document
// interfaces and may outlive its form (then it has no view and does nothing).

#include "app/EditAppIntfs.h"
#include "encoding/Encodings.h"

#include <QByteArray>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCodeEdit;
class TEditorForm;
class TDocumentLoader;
class TDocumentSaver;
struct TFileEncoding;

class TDocumentExporters;
class TEditPrint;
enum class TExportFormat;
class TEditor final : public IDocument,
                      public IEditTarget,
                      public IFileTarget,
                      public ISearchTarget,
                      public IMacroTarget,
                      public std::enable_shared_from_this<TEditor> {
public:
    explicit TEditor(TEditorForm *form);
    ~TEditor() override;

    // IDocument
    void Activate() override;
    void FocusEditor() override;
    bool AskSaveChanges() override;
    bool HasView() const override;
    void Close() override;
    CaretPos CaretPosition() const override;
    QString CharCodeAtCaret() const override;
    QString ModeText() const override;
    QString FileName() const override;
    QString FileTitle() const override;
    QString ShortTitle() const override;
    bool IsModified() const override;
    bool OpenFile(const QString &fileName) override;
    void ApplyOptions(const TEditorOptions &options) override;
    void SetReadOnly(bool value) override;
    int Encoding() const override;
    void SetEncoding(int codePage) override;
    tarvel::TCustomHighlighter *Highlighter() const override;
    void SetHighlighter(tarvel::TCustomHighlighter *highlighter) override;
    void RestoreLastPosition() override;
    void StoreLastPosition() override;
    void PickHighlighterByName() override;
    bool ShowsSpecialChars() const override;
    void SetShowSpecialChars(bool value) override;
    void Save() override;
    void ShowKeywordHelp() override;
    bool WordWrap() const override;
    void SetWordWrap(bool value) override;
    int Charset() const override;
    void SetCharset(int codePage) override;

    // IEditTarget
    bool CanCopy() const override;
    bool CanCut() const override;
    bool CanDelete() const override;
    bool CanPaste() const override;
    bool CanRedo() const override;
    bool CanSelectAll() const override;
    bool CanUndo() const override;
    int SelectionMode() const override;
    void Copy() override;
    void Cut() override;
    void Delete() override;
    void Paste() override;
    void Redo() override;
    void SelectAll() override;
    void Undo() override;
    void InsertText(int kind, const QString &text) override;
    void ChangeCase(int kind) override;
    void SortLines() override;
    void CalculateSum() override;
    void FormatParagraph(int kind) override;
    void SetSelectionMode(int mode) override;
    void Indent(bool increase) override;

    // IFileTarget
    bool CanClose() const override;
    bool CanPrint(bool selectionOnly) const override;
    bool CanSave() const override;
    bool CanSaveAs() const override;
    void Print(bool selectionOnly) override;
    void SaveAs() override;
    void PrintPreview() override;
    void ExportHtml(bool toFile) override;
    void ExportRtf(bool toFile) override;

    // ISearchTarget
    bool CanFind() const override;
    bool CanFindNext() const override;
    bool CanFindPrevious() const override;
    bool CanReplace() const override;
    int LineCount() const override;
    void Find() override;
    void FindNext() override;
    void FindPrevious() override;
    void Replace() override;
    void GoToLine(int line) override;

    // IMacroTarget
    TMacroState MacroState() const override;
    bool MacroIsEmpty() const override;
    void RecordMacro() override;
    void PauseMacro() override;
    void ResumeMacro() override;
    void StopMacro() override;
    void PlayMacro(bool repeatedly) override;

    // Beside the interfaces.
    bool DoSave();   // false when Save As was cancelled or the write failed
    bool DoSaveAs(); // false when cancelled or the write failed
    void SetFileName(const QString &fileName);
    int UntitledNumber() const { return untitledNumber_; }
    int CodePage() const { return codePage_; }
    void SetCodePage(int codePage) { codePage_ = codePage; }
    bool HasUtf8Bom() const { return hasUtf8Bom_; }
    void SetHasUtf8Bom(bool value) { hasUtf8Bom_ = value; }
    int CharsetCodePage() const { return charsetCodePage_; }
    // Undo or redo passed the mark of an encoding change: the document's
    // encoding goes back or forth with its text.
    void EncodingMarkPerformed(int token, bool undone);
    TEditorForm *Form() const { return view_; }
    TCodeEdit *CodeEditor() const;
    // Every line empty; the control keeps the count, so this is cheap to ask.
    bool IsEmpty() const;

    // A note for the status bar about this document, with a Cyrillic code
    // page it offers to reread the text in (NoPageOffer: none). The next
    // edit of the text ends it.
    static constexpr int NoPageOffer = -1;
    QString Notice() const;
    int OfferedPage() const;
    void SetNotice(const QString &text, int offeredPage = NoPageOffer);
    // Rereads the text in the offered page.
    void AcceptPageOffer();
    // Offers the Cyrillic page the file's letters fit clearly better than
    // the one it is read in, if any.
    void OfferCyrillicPage();
    // What another program did to the file (through the form's file watch).
    void FileChangedOnDisk();
    void FileRemovedFromDisk();

    // A large file loads and saves in the background while the window goes
    // on. Meanwhile the text is read-only and cannot be saved again, and the
    // status bar shows the progress.
    bool IsLoading() const;
    bool IsSaving() const;
    QString Progress() const { return progress_; }
    // Esc: stops a load (a first load closes the tab, a reload puts the
    // former text back) or a save (the file stays as it was). False when
    // nothing was going on.
    bool CancelBackgroundWork();
    // Before the view goes: nothing may go on reading its control.
    void StopBackgroundWork();

private:
    friend class TEditorForm;
    friend class TEditorFactory;
    bool WriteFile();
    bool RunSaveAs();
    // The bytes the Encoding and Character Set entries read again; false when
    // they cannot be had (reported unless quiet) or the user declined.
    bool DocumentBytes(int ansiCodePage, QByteArray &bytes, bool quiet, bool *readFailed = nullptr);
    void DetachView();
    void RefreshTabText() const;
    void ReleaseUntitled() const;
    void Export(bool toFile, TExportFormat format);
    void UpdateStatus();
    void UpdateModified();
    void HighlighterChanged();
    void ApplyUserColors(const TEditorOptions &options);
    void ApplySystemColors();
    bool ReloadFromDisk();
    void WatchFile();

    // Where the caret and the view were, to come back to after the text is
    // read again.
    struct TViewPlace {
        long line = 0;
        long column = 0;
        long topLine = 0;
    };
    TViewPlace CurrentPlace() const;
    void ReturnToPlace(const TViewPlace &place);
    void PutFormerTextBack();
    enum class TLoadKind { Open, Reload, Reencode, Convert };
    // Reads the file in the background when it is large; false when it is
    // small enough to read at once (nothing started).
    bool StartBackgroundLoad(TLoadKind kind, int encoding);
    void BackgroundLoadDone(TLoadKind kind, int encoding, bool ok, const QString &error, const TFileEncoding &found);
    // The Encoding and Character Set entries read the text written out, not
    // the file: it was changed or has no file.
    bool EncodesOwnText() const;
    // Reads a large text of the control's own in another encoding or ANSI
    // page beside the window; false when it is small enough to read at once
    // (nothing started).
    bool StartConversion(int encoding, int charsetCodePage, bool replace);
    void ConversionDone(int encoding, int charsetCodePage, bool replaced, bool ok, const QString &error,
                        std::uint64_t unencodableAt);
    void OpenDone(bool ok, const QString &error, const TFileEncoding &found);
    void ReloadDone(bool ok, const QString &error, const TFileEncoding &found);
    void SetProgress(const QString &text);
    // The write of a large text, with progress and Esc; false with a
    // message in error when it fails, without one when it was stopped.
    bool WriteInBackground(QString &error);
    struct TEncodingState {
        int codePage;
        int charsetCodePage;
        bool hasUtf8Bom;
    };
    // What a change to codePage read with charsetCodePage leaves: UTF-8 is
    // written with its byte-order mark from then on.
    TEncodingState EncodingAfter(int codePage, int charsetCodePage) const;
    void ApplyEncoding(const TEncodingState &state);
    // Keeps the encoding before a change and the one after it; the token to
    // mark the change's undo step with.
    int RecordEncodingChange(const TEncodingState &after);

    QString fileName_;
    QPointer<TEditorForm> view_;
    std::unique_ptr<TDocumentExporters> exporters_;
    std::unique_ptr<TEditPrint> editPrint_; // the document's print engine, made at its first use
    bool hasSelection_ = false;
    bool isReadOnly_ = false;
    bool isModified_ = false;
    mutable int untitledNumber_ = -1;
    int codePage_ = tarvel::cpWindows;
    int charsetCodePage_ = 0;
    bool hasUtf8Bom_ = false;
    bool saving_ = false;
    bool savingAs_ = false;
    QString notice_;
    int offeredPage_ = NoPageOffer;
    quint64 noticeChanges_ = 0;
    bool askingAboutDisk_ = false;
    // Modified only because its file went away: the text is still the file's.
    bool modifiedByRemoval_ = false;
    quint64 removalChanges_ = 0;
    QPointer<TDocumentLoader> loader_;
    QPointer<TDocumentSaver> saver_;
    QString progress_;
    bool restorePositionPending_ = false;
    // The text before a reload, put back should the reload fail or stop.
    QByteArray formerText_;
    TViewPlace formerPlace_;
    TLoadKind loadKind_ = TLoadKind::Open;
    // By undo mark, less one: before and after each encoding change.
    std::vector<std::pair<TEncodingState, TEncodingState>> encodingChanges_;
};
