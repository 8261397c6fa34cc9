/*
 * Delays a long command's progress box and turns its Cancel into a stop. Callback wraps Report in
 * a lambda that captures this. Until delayMs has passed, each report returns true and shows
 * nothing. The first report after that builds an application-modal box over the active window.
 * Every later report moves its bar, handles pending events and returns false once cancelled.
 */
#include "textops/ui/ProgressGate.h"

#include <QApplication>
#include <QProgressDialog>

namespace {
constexpr int ProgressSteps = 1000;
} // namespace

TProgressGate::TProgressGate(const QString &label, int delayMs) : label_(label), delayMs_(delayMs)
{
    timer_.start();
}

TProgressGate::~TProgressGate() = default;

tarvel::TProgress TProgressGate::Callback()
{
    return [this](std::uint64_t done, std::uint64_t total) { return Report(done, total); };
}

bool TProgressGate::Report(std::uint64_t done, std::uint64_t total)
{
    // Once cancelled, every later call returns false without touching the dialog again.
    if (cancelled_)
        return false;
    if (!dialog_) {
        if (timer_.elapsed() < delayMs_)
            return true;
        dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, ProgressSteps,
                                                    QApplication::activeWindow());
        dialog_->setWindowTitle(QStringLiteral("Tarvel"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    // Progress is scaled onto ProgressSteps, so done 250 of total 1000 gives 250 and 3 of 4 gives
    // 750. A total of zero shows 0 instead of dividing by zero.
    dialog_->setValue(total ? int(done * ProgressSteps / total) : 0);
    // Lets the box paint and take Esc or a click on Cancel.
    QCoreApplication::processEvents();
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}
