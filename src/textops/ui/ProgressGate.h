#pragma once
// A progress box for a long text command: it appears once the command has run
// for half a second, and its Cancel button or Esc stops the command.

#include "textops/Progress.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

class TProgressGate {
public:
    static constexpr int DefaultDelayMs = 500;

    explicit TProgressGate(const QString &label, int delayMs = DefaultDelayMs);
    ~TProgressGate();
    TProgressGate(const TProgressGate &) = delete;
    TProgressGate &operator=(const TProgressGate &) = delete;

    // The callback to hand to the transform; valid while the gate lives.
    tarvel::TProgress Callback();
    bool Cancelled() const { return cancelled_; }
    QProgressDialog *Dialog() const { return dialog_.get(); }

private:
    bool Report(std::uint64_t done, std::uint64_t total);

    QString label_;
    int delayMs_;
    QElapsedTimer timer_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};
