#pragma once
// Progress of a print or a preview that takes a while: shown once the work
// has run for half a second, with Cancel (and Escape) stopping it.

#include "print/EditPrint.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class TPrintProgressDialog {
public:
    // Work taking longer than this shows the dialog.
    static constexpr int ShowAfterMs = 500;

    TPrintProgressDialog(QWidget *parent, const QString &label);
    ~TPrintProgressDialog();

    // The engine's progress callback: false once the user cancelled.
    TPrintProgress Callback();
    bool Shown() const;

private:
    bool Step(int done, int total);

    QWidget *parent_;
    QString label_;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};
