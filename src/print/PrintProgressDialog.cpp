/*
 * A progress dialog that appears only once the work has run ShowAfterMs past construction. The
 * engine calls the callback with pages done and total; Step creates the dialog lazily, updates it,
 * pumps events and returns false from the first cancel on.
 */
#include "print/PrintProgressDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QProgressDialog>

TPrintProgressDialog::TPrintProgressDialog(QWidget *parent, const QString &label)
    : parent_(parent), label_(label)
{
    clock_.start();
}

TPrintProgressDialog::~TPrintProgressDialog() = default;

TPrintProgress TPrintProgressDialog::Callback()
{
    // The lambda captures this, so the engine must stop calling it before this object is
    // destroyed.
    return [this](int done, int total) { return Step(done, total); };
}

bool TPrintProgressDialog::Shown() const
{
    return dialog_ && dialog_->isVisible();
}

bool TPrintProgressDialog::Step(int done, int total)
{
    // A cancel is sticky: every later step reports it again without touching the dialog.
    if (cancelled_)
        return false;
    if (!dialog_) {
        if (clock_.elapsed() < ShowAfterMs)
            return true;
        // A 0 to 0 range shows a busy indicator until a total is known.
        dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, 0, parent_);
        dialog_->setWindowModality(Qt::WindowModal);
        // With these off, reaching the last page neither hides nor resets the dialog.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // Escape rejects the dialog; that is a cancel too.
        QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), &QProgressDialog::cancel);
        dialog_->show();
    }
    // Pages to do are known only once the first copy is laid out.
    dialog_->setMaximum(total > 0 ? total : 0);
    if (total > 0)
        dialog_->setValue(std::min(done, total));
    // Lets a click on Cancel or Escape arrive before wasCanceled is read.
    QCoreApplication::processEvents();
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}
