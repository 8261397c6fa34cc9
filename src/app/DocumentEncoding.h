#pragma once
// Between a document's file and the UTF-8 text of its editing control, in the
// document's encoding.

#include <QByteArray>
#include <QString>

#include <climits>
#include <cstdint>
#include <string_view>

class TCodeEdit;

struct TFileEncoding {
    int codePage = 0;
    bool hasUtf8Bom = false;
};

constexpr int DetectFileEncoding = -1;

// The ANSI code page a document reads encodings 0 and 1 in: its character
// set's page, or the option's while it has none.
int DocumentAnsiCodePage(int charsetCodePage);

// The control's whole text, in place: valid until the text changes.
std::string_view EditorText(TCodeEdit *edit);

// New lines typed into the text take its first line break.
void AdoptLineBreak(TCodeEdit *edit);

// The control addresses its text with int positions.
constexpr std::uint64_t MaxEditorTextSize = std::uint64_t(INT_MAX) - 16;

// Reads a file into the control at once, its encoding detected or the one
// given (TDocumentLoader reads large files in the background). The text
// streams straight into the control, so a large file is held once. False
// with a message when the file cannot be read or its text passes
// maxTextSize; the control is then empty.
bool LoadFileIntoEditor(TCodeEdit *edit, const QString &fileName, int encoding, int ansiCodePage,
                        TFileEncoding &found, QString &error, std::uint64_t maxTextSize = MaxEditorTextSize);

enum class TUnencodableUse { Save, Reinterpret };

// The control's text as the bytes of a file (byte-order mark included). Text
// the encoding cannot hold asks first whether to write replacement
// characters; false when the user declines, the control went away meanwhile,
// or the encoder fails (reported).
bool EncodeEditorText(TCodeEdit *edit, int codePage, bool hasUtf8Bom, int ansiCodePage, TUnencodableUse use,
                      const QString &title, QByteArray &bytes);

// Asks whether to go on with replacement characters for the text the
// encoding cannot hold, the first at offset at; false when the user declines
// or the control went away meanwhile.
bool AskToReplaceUnencodable(TCodeEdit *edit, std::uint64_t at, int codePage, int ansiCodePage,
                             TUnencodableUse use, const QString &title);

// Reads bytes in another encoding or code page as the control's new text: one
// undo step, which holds the mark undoToken (see TCodeEdit::UndoMarkPerformed)
// unless it is 0; selection and top line kept; an unmodified text stays
// unmodified.
void ReinterpretEditorText(TCodeEdit *edit, const QByteArray &bytes, int encoding, int ansiCodePage,
                           int undoToken = 0);
