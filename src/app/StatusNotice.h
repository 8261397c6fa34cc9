#pragma once
// The status bar's note about the active document: a file reloaded or gone,
// or an encoding offer that rereads the text when clicked.

#include <QLabel>

class IDocument;

class TStatusNotice final : public QLabel {
    Q_OBJECT
public:
    explicit TStatusNotice(QWidget *parent = nullptr);
    // Shows the document's note; hidden without a document or a note.
    void ShowFor(IDocument *document);

private:
    void Clicked();
};
