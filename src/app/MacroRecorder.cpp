/*
 * Records the Scintilla commands that the control reports while recording, copying any text
 * argument that would not outlive the notification. It plays them back inside one undo action. A
 * repeated play runs one pass at once and then one per timer tick, with the event loop running
 * between passes. State() reports Playing while repeating_ is set, whatever state_ holds.
 */
#include "app/MacroRecorder.h"

#include "app/CodeEdit.h"

#include <QTimer>

TMacroRecorder::TMacroRecorder(TCodeEdit *editor, QObject *parent)
    : QObject(parent), editor_(editor), repeatTimer_(new QTimer(this))
{
    repeatTimer_->setInterval(RepeatIntervalMs);
    connect(repeatTimer_, &QTimer::timeout, this, &TMacroRecorder::RepeatTick);
    connect(editor, &QsciScintillaBase::SCN_MACRORECORD, this,
            [this](unsigned int msg, unsigned long wParam, void *lParam) { RecordStep(msg, wParam, lParam); });
}

TMacroState TMacroRecorder::State() const
{
    // repeating_ takes precedence, so Record, Play and the others refuse to start between the
    // passes of a repeated play.
    return repeating_ ? TMacroState::Playing : state_;
}

void TMacroRecorder::Record()
{
    if (State() != TMacroState::Stopped || !editor_)
        return;
    steps_.clear();
    state_ = TMacroState::Recording;
    editor_->SendScintilla(QsciScintillaBase::SCI_STARTRECORD);
}

void TMacroRecorder::Pause()
{
    if (State() != TMacroState::Recording)
        return;
    StopRecording();
    state_ = TMacroState::Paused;
}

void TMacroRecorder::Resume()
{
    if (State() != TMacroState::Paused || !editor_)
        return;
    state_ = TMacroState::Recording;
    editor_->SendScintilla(QsciScintillaBase::SCI_STARTRECORD);
}

void TMacroRecorder::Stop()
{
    // A repeated play leaves state_ at Stopped, so ending it only clears the flag and stops the
    // timer.
    if (repeating_) {
        repeating_ = false;
        repeatTimer_->stop();
        return;
    }
    if (state_ == TMacroState::Recording)
        StopRecording();
    state_ = TMacroState::Stopped;
}

void TMacroRecorder::StopRecording()
{
    if (editor_)
        editor_->SendScintilla(QsciScintillaBase::SCI_STOPRECORD);
}

void TMacroRecorder::Play()
{
    if (State() != TMacroState::Stopped || steps_.empty())
        return;
    state_ = TMacroState::Playing;
    // Playing holds only during the pass, so anything that reads State() while the commands run
    // sees Playing.
    PlayOnce();
    state_ = TMacroState::Stopped;
}

void TMacroRecorder::PlayRepeatedly()
{
    if (State() != TMacroState::Stopped || steps_.empty())
        return;
    repeating_ = true;
    // The event loop runs between passes, so Stop and closing the tab are
    // handled there.
    PlayOnce();
    if (repeating_)
        repeatTimer_->start();
}

void TMacroRecorder::RepeatTick()
{
    // editor_ is a QPointer, so a closed editor reads as null and the next tick ends the repeat
    // instead of sending to a deleted control.
    if (!repeating_ || !editor_) {
        repeating_ = false;
        repeatTimer_->stop();
        return;
    }
    PlayOnce();
}

void TMacroRecorder::RecordStep(unsigned int message, unsigned long wParam, void *lParam)
{
    if (state_ != TMacroState::Recording)
        return;
    TStep step{message, wParam, 0, {}, false};
    const char *text = static_cast<const char *>(lParam);
    switch (message) {
    case QsciScintillaBase::SCI_REPLACESEL:
    case QsciScintillaBase::SCI_INSERTTEXT:
    case QsciScintillaBase::SCI_SEARCHNEXT:
    case QsciScintillaBase::SCI_SEARCHPREV:
        // The text lives only as long as the notification.
        step.text = QByteArray(text ? text : "");
        step.hasText = true;
        break;
    case QsciScintillaBase::SCI_ADDTEXT:
    case QsciScintillaBase::SCI_APPENDTEXT:
        // These messages give the text length in wParam, and the text need not end with a zero
        // byte, so exactly wParam bytes are copied.
        step.text = QByteArray(text ? text : "", text ? static_cast<int>(wParam) : 0);
        step.hasText = true;
        break;
    default:
        // Any other message keeps its pointer argument as a plain number, sent back unchanged on
        // play.
        step.lParam = static_cast<long>(reinterpret_cast<intptr_t>(lParam));
        break;
    }
    steps_.push_back(std::move(step));
}

void TMacroRecorder::PlayOnce()
{
    if (!editor_)
        return;
    const std::vector<TStep> steps = steps_; // the macro may be re-recorded from a handler
    // Grouping the whole pass makes a single undo revert everything one pass did.
    editor_->beginUndoAction();
    for (const TStep &step : steps) {
        if (step.hasText)
            editor_->SendScintilla(step.message, static_cast<uintptr_t>(step.wParam), step.text.constData());
        else
            editor_->SendScintilla(step.message, step.wParam, step.lParam);
    }
    editor_->endUndoAction();
}
