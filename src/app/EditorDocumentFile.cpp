// The document's file side: opening, saving, Save As and the encodings.
#include "app/EditorDocument.h"

#include "app/CodeEdit.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentFile.h"
#include "app/DocumentSaver.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "app/ShellHost.h"
#include "encoding/Encodings.h"

#include <QFileInfo>
#include <QScopedValueRollback>

void TEditor::SetFileName(const QString &fileName)
{
    if (fileName == fileName_)
        return;
    ReleaseUntitled();
    fileName_ = fileName;
    WatchFile();
}

bool TEditor::OpenFile(const QString &fileName)
{
    SetFileName(fileName);
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return true;
    bool ok = true;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        TFileEncoding found;
        QString error;
        const QFileInfo info(fileName);
        if (!info.isFile() && !info.isDir()) {
            // A pipe or a device would block or never end.
            ok = false;
            edit->LoadBytes({});
            error = QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(fileName);
        } else if (StartBackgroundLoad(TLoadKind::Open, DetectFileEncoding)) {
            // The first screen is coloured as it comes in.
            PickHighlighterByName();
            UpdateStatus();
            UpdateModified();
            RefreshTabText();
            return true;
        } else {
            ok = LoadFileIntoEditor(edit, fileName, DetectFileEncoding, DocumentAnsiCodePage(charsetCodePage_),
                                    found, error);
        }
        if (ok) {
            PickHighlighterByName();
            OpenDone(true, {}, found);
        } else {
            ShowError(error);
        }
    } else {
        edit->LoadBytes({});
    }
    UpdateStatus();
    UpdateModified();
    RefreshTabText();
    return ok;
}

void TEditor::OpenDone(bool ok, const QString &error, const TFileEncoding &found)
{
    if (!ok) {
        ShowError(error);
        return;
    }
    codePage_ = found.codePage;
    hasUtf8Bom_ = found.hasUtf8Bom;
    OfferCyrillicPage();
    if (restorePositionPending_) {
        restorePositionPending_ = false;
        RestoreLastPosition();
    }
}

int TEditor::Encoding() const
{
    return codePage_;
}

void TEditor::SetEncoding(int codePage)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || IsLoading() || codePage == codePage_ || !tarvel::IsSupportedEncoding(codePage))
        return;
    // A large file's own bytes are read again in the background.
    if (!edit->IsModified() && !fileName_.isEmpty() && StartBackgroundLoad(TLoadKind::Reencode, codePage))
        return;
    // A large text of its own is written out and read again the same way.
    if (EncodesOwnText() && StartConversion(codePage, charsetCodePage_, false))
        return;
    const int ansi = DocumentAnsiCodePage(charsetCodePage_);
    QByteArray bytes;
    bool readFailed = false;
    if (!DocumentBytes(ansi, bytes, codePage == tarvel::cpUtf16, &readFailed)) {
        if (codePage == tarvel::cpUtf16 && readFailed)
            codePage_ = codePage;
        return;
    }
    const TEncodingState after = EncodingAfter(codePage, charsetCodePage_);
    if (codePage != tarvel::cpUtf16 || !bytes.isEmpty())
        ReinterpretEditorText(edit, bytes, codePage, ansi, RecordEncodingChange(after));
    ApplyEncoding(after);
    UpdateStatus();
    UpdateModified();
}

TEditor::TEncodingState TEditor::EncodingAfter(int codePage, int charsetCodePage) const
{
    return {codePage, charsetCodePage, codePage == tarvel::cpUtf8 || hasUtf8Bom_};
}

void TEditor::ApplyEncoding(const TEncodingState &state)
{
    codePage_ = state.codePage;
    charsetCodePage_ = state.charsetCodePage;
    hasUtf8Bom_ = state.hasUtf8Bom;
}

int TEditor::RecordEncodingChange(const TEncodingState &after)
{
    encodingChanges_.emplace_back(TEncodingState{codePage_, charsetCodePage_, hasUtf8Bom_}, after);
    return int(encodingChanges_.size());
}

void TEditor::EncodingMarkPerformed(int token, bool undone)
{
    if (token < 1 || std::size_t(token) > encodingChanges_.size())
        return;
    const auto &[before, after] = encodingChanges_[std::size_t(token) - 1];
    ApplyEncoding(undone ? before : after);
    UpdateStatus();
}

bool TEditor::EncodesOwnText() const
{
    TCodeEdit *edit = CodeEditor();
    return edit && (edit->IsModified() || fileName_.isEmpty() || !QFileInfo::exists(fileName_));
}

bool TEditor::DocumentBytes(int ansiCodePage, QByteArray &bytes, bool quiet, bool *readFailed)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return false;
    // The file's own bytes while the text is what was read from it; the text
    // written out in its encoding otherwise (or when there is no file yet).
    if (EncodesOwnText())
        return EncodeEditorText(edit, codePage_, hasUtf8Bom_, ansiCodePage, TUnencodableUse::Reinterpret,
                                ShortTitle(), bytes);
    QString error;
    if (ReadDocumentBytes(fileName_, bytes, error))
        return true;
    if (readFailed)
        *readFailed = true;
    if (!quiet)
        ShowError(error);
    return false;
}

void TEditor::Save()
{
    DoSave();
}

bool TEditor::DoSave()
{
    // A timer tick inside an open Save As dialog must not start another save;
    // a text still coming in is not saved half.
    if (!view_ || saving_ || IsLoading())
        return false;
    const QScopedValueRollback<bool> guard(saving_, true);
    return fileName_.isEmpty() ? DoSaveAs() : WriteFile();
}

bool TEditor::WriteFile()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || fileName_.isEmpty())
        return false;
    // A large text is encoded and written beside the window, from where it lies.
    const bool background = std::uint64_t(edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) >=
                            TDocumentSaver::BackgroundSize;
    QByteArray bytes;
    if (!background && !EncodeEditorText(edit, codePage_, hasUtf8Bom_, DocumentAnsiCodePage(charsetCodePage_),
                                         TUnencodableUse::Save, ShortTitle(), bytes))
        return false;
    // The bytes are the text as it is now, whatever changed while a question
    // was open.
    const quint64 changes = edit->ChangeCount();
    bool reduced = false;
    unsigned formerMode = 0;
    if (IsReadOnlyFile(fileName_)) {
        const auto answer = UiServices().MessageBox(
            QStringLiteral("%1\r\nis a read-only file.\r\nDo you wish to overwrite it?").arg(fileName_),
            QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        if (!GrantWritePermission(fileName_, formerMode)) {
            ShowError(QStringLiteral("Cannot make \"%1\" writable.").arg(fileName_));
            return false;
        }
        reduced = true;
    }
    QString error;
    const bool written = background ? WriteInBackground(error) : WriteDocumentBytes(fileName_, bytes, error);
    if (reduced)
        RestoreFileMode(fileName_, formerMode);
    if (!written) {
        if (!error.isEmpty())
            ShowError(error);
        return false;
    }
    // Text changed while a question was open (a repeated macro, say) is not
    // in the file, so the document stays modified.
    if (TCodeEdit *still = CodeEditor()) {
        if (still->ChangeCount() == changes)
            still->SetModified(false);
        UpdateModified();
    }
    modifiedByRemoval_ = false;
    // Our own write is no change made by another program.
    WatchFile();
    return true;
}

bool TEditor::DoSaveAs()
{
    if (!view_ || savingAs_)
        return false;
    const QScopedValueRollback<bool> guard(savingAs_, true);
    return RunSaveAs();
}

bool TEditor::RunSaveAs()
{
    QString initialDir, proposed;
    if (!fileName_.isEmpty()) {
        const QFileInfo info(fileName_);
        initialDir = info.absolutePath();
        proposed = info.fileName();
    }
    const QString chosen = UiServices().SaveFileName(ShellHost().SaveFilter(Highlighter()), initialDir, proposed);
    if (chosen.isEmpty() || !view_)
        return false;
    SetFileName(QFileInfo(chosen).absoluteFilePath());
    RefreshTabText();
    PickHighlighterByName();
    if (!WriteFile())
        return false;
    ShellHost().SetCaptionFileName(fileName_);
    return true;
}

int TEditor::Charset() const
{
    return view_ ? charsetCodePage_ : EditorOptions.FontCharset;
}

void TEditor::SetCharset(int codePage)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit || IsLoading())
        return;
    // Qt fonts cover every script, so the code page only decides how the
    // bytes of Windows and DOS text are read.
    const int oldAnsi = DocumentAnsiCodePage(charsetCodePage_);
    const int newAnsi = DocumentAnsiCodePage(codePage);
    const bool reread = (codePage_ == tarvel::cpWindows || codePage_ == tarvel::cpDos) &&
                        tarvel::ResolveCodePage(codePage_, oldAnsi) != tarvel::ResolveCodePage(codePage_, newAnsi) &&
                        edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0;
    if (reread) {
        // A large text is written out and read again beside the window; the
        // page changes once it is in. Text read from a file is written back
        // byte for byte, so an unchanged text goes the same way.
        if (StartConversion(codePage_, codePage, false))
            return;
        QByteArray bytes;
        if (!DocumentBytes(oldAnsi, bytes, false))
            return;
        ReinterpretEditorText(edit, bytes, codePage_, newAnsi, RecordEncodingChange(EncodingAfter(codePage_, codePage)));
        UpdateStatus();
        UpdateModified();
    }
    charsetCodePage_ = codePage;
}

void TEditor::SaveAs()
{
    DoSaveAs();
}
