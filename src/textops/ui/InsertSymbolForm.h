#pragma once
// The grid of the 256 characters of a code page; a click inserts the
// character into the active document and the dialog stays open.

#include <QDialog>
#include <QPoint>

class QToolButton;

class TInsertSymbolForm : public QDialog {
    Q_OBJECT
public:
    // codePage: the single-byte page whose characters the buttons show.
    explicit TInsertSymbolForm(int codePage, QWidget *parent = nullptr);

    QToolButton *Button(int code) const { return buttons_[code]; }
    // The text a code stands for in the page; empty for code 0 and for a code
    // the page leaves undefined.
    static QString SymbolText(int code, int codePage);

    // Where the dialog was last closed, for the life of the process; (-1, -1)
    // before it was first shown.
    static QPoint RememberedPosition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void ShowCode(int code);

    static constexpr int GridSize = 16;
    QToolButton *buttons_[GridSize * GridSize] = {};
    int shownCode_ = 0;
};

// Shows the dialog modally for the active document's character set.
void ExecuteInsertSymbol(int codePage);
