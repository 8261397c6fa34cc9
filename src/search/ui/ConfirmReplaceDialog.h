#pragma once
// "Confirm replace": asked once per occurrence of a replace run. At most one
// exists; ConfirmReplaceDialog names it while it lives.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The answers of the dialog beyond Accepted and Rejected.
enum TConfirmResult { crCancel = 0, crYes = 2, crNo = 3, crYesToAll = 4 };

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget *parent = nullptr);

    // "Replace this occurence of "text"?", then placed for the occurrence
    // whose top-left corner is (x, top) and whose line ends at bottom, all in
    // screen coordinates, in the editor's screen rectangle.
    void Prepare(const QString &searchText, const QRect &editor, int x, int top, int bottom);

    QLabel *Image1, *lblConfirmation;
    QPushButton *btnReplace, *btnSkip, *btnCancel, *btnReplaceAll;
};

// Where the dialog's top-left corner goes: above the occurrence, 4 pixels
// off, when its line lies in the lower third of the editor, else below it;
// left-aligned with it but kept inside the editor, or centred over an editor
// narrower than the dialog.
QPoint ConfirmReplacePosition(const QRect &editor, int x, int top, int bottom, const QSize &dialog);

extern QPointer<TConfirmReplaceDialog> ConfirmReplaceDialog;
