/*
 * Moves a document's text between its file or its bytes and the control's UTF-8 buffer.
 * LoadFileIntoEditor streams decoded blocks into the control with undo collection off, then resets
 * undo, save point and line-break mode. EncodeEditorText looks for the first character the target
 * encoding cannot hold, lets AskToReplaceUnencodable ask the user, then encodes the buffer piece
 * by piece. ReinterpretEditorText decodes bytes again and replaces the whole text in one undo
 * step, keeping the selection and the scroll position. EditorText views the buffer in place, so a
 * view taken before anything that can change or move the text must be taken again afterwards.
 */
#include "app/DocumentEncoding.h"
#include "app/CodeEdit.h"
#include "app/DocumentFile.h"
#include "app/EditorOptions.h"
#include "app/Services.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"
#include "encoding/TextFile.h"

#include <QFile>
#include <QPointer>

#include <climits>
#include <string_view>

namespace {

using Sci = QsciScintillaBase;

// What a load at once appends at a time: few appends, little beside the text.
constexpr std::size_t LoadBlockSize = std::size_t(8) << 20;

} // namespace

std::string_view EditorText(TCodeEdit *edit)
{
    const long length = edit->SendScintilla(Sci::SCI_GETLENGTH);
    const char *data = static_cast<const char *>(edit->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    // A null pointer or a length of 0 gives an empty view rather than a view of a null pointer.
    return data && length > 0 ? std::string_view(data, std::size_t(length)) : std::string_view();
}

void AdoptLineBreak(TCodeEdit *edit)
{
    const long end = edit->SendScintilla(Sci::SCI_GETLINEENDPOSITION, 0UL);
    const int c = int(edit->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(end)));
    if (c == '\r')
        edit->setEolMode(edit->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(end + 1)) == '\n'
                             ? QsciScintilla::EolWindows
                             : QsciScintilla::EolMac);
    else
        edit->setEolMode(QsciScintilla::EolUnix);
}

int DocumentAnsiCodePage(int charsetCodePage)
{
    // A page of 0 or less falls back to the font charset option; 1251, for example, is passed on
    // as it is, and ResolveCodePage then maps it for cpWindows.
    const int page = charsetCodePage > 0 ? charsetCodePage : EditorOptions.FontCharset;
    return tarvel::ResolveCodePage(tarvel::cpWindows, page);
}

bool LoadFileIntoEditor(TCodeEdit *edit, const QString &fileName, int encoding, int ansiCodePage,
                        TFileEncoding &found, QString &error, std::uint64_t maxTextSize)
{
    tarvel::TTextFileInfo info;
    std::string message;
    const bool wasReadOnly = edit->isReadOnly();
    // Read-only is lifted so the appends are not refused, and undo collection is turned off so the
    // load never becomes undoable steps.
    edit->SendScintilla(Sci::SCI_SETREADONLY, 0UL);
    edit->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
    edit->SendScintilla(Sci::SCI_CLEARALL);
    const bool ok = tarvel::ReadTextFileBlocks(
        LocalFileName(fileName), encoding, ansiCodePage, LoadBlockSize,
        [&](std::string &block) {
            // Each block is appended and then cleared, and the callback always returns true, so
            // only the reader itself stops the load.
            if (!block.empty())
                edit->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(block.size()), block.data());
            block.clear();
            return true;
        },
        info, message,
        [&](std::uint64_t size) { edit->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(size) + 1); },
        maxTextSize);
    if (!ok)
        edit->SendScintilla(Sci::SCI_CLEARALL);
    // These steps run even after a failure, so the text, loaded or empty, starts with no undo
    // history and counts as unmodified.
    edit->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    edit->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    edit->SendScintilla(Sci::SCI_SETSAVEPOINT);
    edit->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
    AdoptLineBreak(edit);
    // Read-only comes back only after every edit above, since the control refuses changes while it
    // is set.
    if (wasReadOnly)
        edit->SendScintilla(Sci::SCI_SETREADONLY, 1UL);
    if (!ok) {
        error = QFile::decodeName(message.c_str());
        return false;
    }
    found.codePage = info.Encoding;
    found.hasUtf8Bom = info.HasUtf8Bom;
    return true;
}

bool AskToReplaceUnencodable(TCodeEdit *edit, std::uint64_t at, int codePage, int ansiCodePage,
                             TUnencodableUse use, const QString &title)
{
    // Scintilla lines count from 0; the +1 gives the line number shown to the user.
    const long line = edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at)) + 1;
    const QString encodingName = QString::fromStdString(tarvel::EncodingDisplayName(codePage, ansiCodePage));
    const QString question =
        use == TUnencodableUse::Save
            ? QStringLiteral("File '%1' contains characters that %2 cannot hold, the first in line %3.\r\n"
                             "Do you wish to save it with replacement characters?")
                  .arg(title, encodingName)
                  .arg(line)
            : QStringLiteral("File '%1' contains characters that %2 cannot hold, the first in line %3.\r\n"
                             "Do you wish to replace them and read the text again?")
                  .arg(title, encodingName)
                  .arg(line);
    // The event loop runs while the question is open: a repeated macro may
    // edit the text, or the tab may close.
    const QPointer<TCodeEdit> guard(edit);
    // The guard is checked after the dialog returns: the answer counts only when it is Yes and the
    // control still exists.
    return AskQuestion(question, QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes && guard;
}

bool EncodeEditorText(TCodeEdit *edit, int codePage, bool hasUtf8Bom, int ansiCodePage, TUnencodableUse use,
                      const QString &title, QByteArray &bytes)
{
    char32_t c = 0;
    // NoOffset means every character fits; otherwise at is the byte offset of the first one that
    // does not.
    const std::uint64_t at = tarvel::FindUnencodable(EditorText(edit), codePage, ansiCodePage, &c);
    bool replace = false;
    if (at != tarvel::NoOffset) {
        if (!AskToReplaceUnencodable(edit, at, codePage, ansiCodePage, use, title))
            return false;
        // With replace set, the encoder writes replacement characters instead of failing on them.
        replace = true;
    }
    // Taken only now: the buffer may have moved while the question was open.
    const std::string_view text = EditorText(edit);
    // Piece by piece, so the file's bytes are held once beside the text.
    const std::string_view bom = tarvel::ByteOrderMark(codePage, hasUtf8Bom);
    bytes.clear();
    // The reservation assumes about one output byte per input byte; an encoding with wider
    // characters makes the array grow past it.
    bytes.reserve(qsizetype(text.size() + bom.size()));
    bytes.append(bom.data(), qsizetype(bom.size()));
    tarvel::TTextEncoder encoder(codePage, ansiCodePage, replace);
    constexpr std::size_t piece = 1 << 20;
    std::string out;
    std::size_t pos = 0;
    bool encoded = encoder.IsValid();
    // Encodes in 1 MiB pieces, and only the last piece is marked final. A 2.5 MiB text goes as 1,
    // 1 and 0.5 MiB. An empty text makes one call with n = 0 marked final, then leaves through the
    // break because 0 >= 0.
    while (encoded) {
        const std::size_t n = std::min(piece, text.size() - pos);
        out.clear();
        encoded = encoder.Encode(text.data() + pos, n, out, pos + n >= text.size());
        bytes.append(out.data(), qsizetype(out.size()));
        pos += n;
        if (pos >= text.size())
            break;
    }
    // A failure clears any partial bytes before reporting, so the caller never receives half a
    // file.
    if (!encoded) {
        bytes.clear();
        ShowError(QStringLiteral("File '%1' cannot be written in %2.")
                      .arg(title, QString::fromStdString(tarvel::EncodingDisplayName(codePage, ansiCodePage))));
        return false;
    }
    return true;
}

// The new text replaces the old through normal editing calls, so the user can undo a
// reinterpretation like any edit.
void ReinterpretEditorText(TCodeEdit *edit, const QByteArray &bytes, int encoding, int ansiCodePage, int undoToken)
{
    const std::string text =
        tarvel::ReinterpretBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())), encoding, ansiCodePage);
    // Positions are kept in characters, so they never land inside a character.
    const long selStart = edit->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long selEnd = edit->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // The selection is turned into character counts because the byte offsets of the same
    // characters differ once the text is decoded differently.
    const long startChars = edit->SendScintilla(Sci::SCI_COUNTCHARACTERS, 0UL, selStart);
    const long lengthChars = edit->SendScintilla(Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(selStart), selEnd);
    const long topLine = edit->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const bool wasModified = edit->SendScintilla(Sci::SCI_GETMODIFY) != 0;
    const bool wasReadOnly = edit->isReadOnly();

    edit->SendScintilla(Sci::SCI_SETREADONLY, 0UL);
    // The clear and the append are grouped into a single undo action.
    edit->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    edit->SendScintilla(Sci::SCI_CLEARALL);
    if (!text.empty())
        edit->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    // The token becomes a mark inside the same undo step.
    if (undoToken != 0)
        edit->SendScintilla(Sci::SCI_ADDUNDOACTION, static_cast<unsigned long>(undoToken), 0L);
    edit->SendScintilla(Sci::SCI_ENDUNDOACTION);
    // The save point is set only when the text was unmodified before; a modified text stays
    // modified.
    if (!wasModified)
        edit->SendScintilla(Sci::SCI_SETSAVEPOINT);
    if (wasReadOnly)
        edit->SendScintilla(Sci::SCI_SETREADONLY, 1UL);

    // SCI_POSITIONRELATIVE returns 0 when the count runs past the end. So a start at character 50
    // in a new text of 30 characters gives 0 with startChars > 0, and the anchor goes to the end
    // of the text.
    const long start = edit->SendScintilla(Sci::SCI_POSITIONRELATIVE, 0UL, startChars);
    const long length = edit->SendScintilla(Sci::SCI_GETLENGTH);
    const long anchor = startChars > 0 && start == 0 ? length : start;
    long end = edit->SendScintilla(Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(anchor), lengthChars);
    // The end follows the same rule: a selection that would run past the new text ends at its
    // length.
    if (lengthChars > 0 && end == 0)
        end = length;
    edit->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), end);
    // The top line is restored last, after SCI_SETSEL, which may scroll to bring the selection
    // into view.
    edit->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topLine));
}
