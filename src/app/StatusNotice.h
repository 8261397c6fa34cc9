#pragma once
// The status bar's note about the active document: the progress of a load or
// save, a file reloaded or gone, or an encoding offer that rereads the text
// when clicked.

#include <QLabel>

#include <memory>

class IDocument;
class TEditor;

class TStatusNotice final : public QLabel {
    Q_OBJECT
public:
    explicit TStatusNotice(QWidget *parent = nullptr);
    // Shows the document's note; hidden without a document or a note.
    void ShowFor(const std::shared_ptr<IDocument> &document);

private:
    void Clicked();

    // The document whose note is shown: a click goes to it even when the
    // click has moved the focus.
    std::weak_ptr<TEditor> shown_;
};
