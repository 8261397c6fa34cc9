// The document and its file on disk: what another program did to the file,
// the Cyrillic page its letters fit, and the notes the status bar shows.
#include "app/EditorDocument.h"

#include "app/CodeEdit.h"
#include "app/DocumentEncoding.h"
#include "app/DocumentFile.h"
#include "app/EditorForm.h"
#include "app/FileWatch.h"
#include "app/Services.h"
#include "base/FileBytes.h"
#include "encoding/CyrillicGuess.h"
#include "encoding/Encodings.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QString ReloadButton = QStringLiteral("Reload and lose your changes");
const QString KeepButton = QStringLiteral("Keep my version");
constexpr int ReloadChoice = 0;
// Enter or Escape keeps the text typed here.
constexpr int KeepChoice = 1;

} // namespace

void TEditor::WatchFile()
{
    if (view_)
        view_->FileWatch->Watch(fileName_);
}

QString TEditor::Notice() const
{
    const TCodeEdit *edit = CodeEditor();
    return edit && edit->ChangeCount() == noticeChanges_ ? notice_ : QString();
}

int TEditor::OfferedPage() const
{
    return Notice().isEmpty() ? NoPageOffer : offeredPage_;
}

void TEditor::SetNotice(const QString &text, int offeredPage)
{
    const TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    notice_ = text;
    offeredPage_ = offeredPage;
    noticeChanges_ = edit->ChangeCount();
}

void TEditor::OfferCyrillicPage()
{
    // Only text read in a single-byte page of the system's; the detection
    // on load has found no UTF-8 or UTF-16 in it.
    if (!CodeEditor() || fileName_.isEmpty() || (codePage_ != tarvel::cpWindows && codePage_ != tarvel::cpDos))
        return;
    std::string sample(tarvel::CyrillicGuessSampleSize, '\0');
    std::size_t n = 0;
    std::string error;
    tarvel::TFileReader file;
    if (!file.Open(LocalFileName(fileName_), error, true) || !file.Read(sample.data(), sample.size(), n, error))
        return; // the load has reported what is wrong with the file
    sample.resize(n);
    const tarvel::TCyrillicGuess guess = tarvel::GuessCyrillicPage(sample);
    const int current = tarvel::ResolveCodePage(codePage_, DocumentAnsiCodePage(charsetCodePage_));
    if (tarvel::GuessBeatsPage(guess, current))
        SetNotice(QStringLiteral("Looks like %1: reopen?").arg(QLatin1String(tarvel::GuessedPageName(guess.CodePage))),
                  guess.CodePage);
}

void TEditor::AcceptPageOffer()
{
    const int page = OfferedPage();
    SetNotice({});
    // Windows-1251 and DOS 866 are the system pages of the Cyrillic
    // character set; the others are encodings of their own.
    if (page == tarvel::cpWindows1251 || page == tarvel::cpDos866) {
        SetEncoding(page == tarvel::cpWindows1251 ? tarvel::cpWindows : tarvel::cpDos);
        SetCharset(tarvel::cpWindows1251);
    } else if (page != NoPageOffer) {
        SetEncoding(page);
    }
}

void TEditor::FileChangedOnDisk()
{
    TCodeEdit *edit = CodeEditor();
    // A save of ours overwrites whatever is there; one question at a time.
    if (!edit || saving_ || askingAboutDisk_)
        return;
    const bool ownChanges = edit->IsModified() && !(modifiedByRemoval_ && edit->ChangeCount() == removalChanges_);
    if (ownChanges) {
        const std::shared_ptr<TEditor> keep = shared_from_this();
        const QScopedValueRollback<bool> guard(askingAboutDisk_, true);
        Activate();
        const int answer = UiServices().ChooseButton(
            QStringLiteral("File '%1' has been changed by another program, and you have changed it here.")
                .arg(ShortTitle()),
            QMessageBox::Question, {ReloadButton, KeepButton}, KeepChoice);
        if (!CodeEditor())
            return;
        if (answer != ReloadChoice) {
            SetNotice(QStringLiteral("Your version is kept; the file differs."));
            return;
        }
    }
    ReloadFromDisk();
}

void TEditor::FileRemovedFromDisk()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    // Modified, so closing asks before the only copy of the text is gone.
    if (!edit->IsModified()) {
        modifiedByRemoval_ = true;
        removalChanges_ = edit->ChangeCount();
        edit->SetModified(true);
    }
    UpdateModified();
    SetNotice(QStringLiteral("The file is gone: save to keep the text."));
}

bool TEditor::ReloadFromDisk()
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return false;
    // The document's encoding stays what it was: the file is still the same
    // document, and a short rewrite could be taken for another page.
    if (StartBackgroundLoad(TLoadKind::Reload, codePage_))
        return true;
    formerPlace_ = CurrentPlace();
    formerText_ = edit->Bytes();
    TFileEncoding found;
    QString error;
    const bool ok = LoadFileIntoEditor(edit, fileName_, codePage_, DocumentAnsiCodePage(charsetCodePage_), found,
                                       error);
    ReloadDone(ok, error, found);
    UpdateStatus();
    UpdateModified();
    return ok;
}

void TEditor::ReloadDone(bool ok, const QString &error, const TFileEncoding &found)
{
    TCodeEdit *edit = CodeEditor();
    if (!edit)
        return;
    if (ok) {
        hasUtf8Bom_ = codePage_ == tarvel::cpUtf8 ? found.hasUtf8Bom : hasUtf8Bom_;
        edit->SetModified(false);
        modifiedByRemoval_ = false;
        formerText_ = QByteArray();
        ReturnToPlace(formerPlace_);
    } else {
        PutFormerTextBack();
    }
    SetNotice(ok ? QStringLiteral("Reloaded: the file changed on disk.")
                 : QStringLiteral("The file changed but cannot be read: %1").arg(error));
}
