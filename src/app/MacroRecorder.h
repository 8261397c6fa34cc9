#pragma once
// The keyboard macro of one document: records the editing control's commands,
// plays them back as one undo step, once or repeatedly.

#include "app/EditAppIntfs.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <vector>

class QTimer;
class TCodeEdit;

class TMacroRecorder : public QObject {
    Q_OBJECT
public:
    // Time between the passes of a repeated play.
    static constexpr int RepeatIntervalMs = 250;

    TMacroRecorder(TCodeEdit *editor, QObject *parent);

    // Playing also while a repeated play runs, between its passes.
    TMacroState State() const;
    bool IsEmpty() const { return steps_.empty(); }

    // Each does nothing unless the recorder is in the state it starts from.
    void Record();          // stopped: a new macro replaces the old one
    void Pause();           // recording
    void Resume();          // paused: records on after what is there
    void Play();            // stopped: one pass, one undo step
    void PlayRepeatedly();  // stopped: one pass now, then one per interval
    // Ends a repeated play (the pass in progress finishes), a recording or a
    // pause.
    void Stop();

    bool PlayingRepeatedly() const { return repeating_; }
    // One pass of a repeated play: what the repeat timer runs.
    void RepeatTick();

private:
    struct TStep {
        unsigned int message;
        unsigned long wParam;
        long lParam;
        QByteArray text;
        bool hasText;
    };
    void RecordStep(unsigned int message, unsigned long wParam, void *lParam);
    void PlayOnce();
    void StopRecording();

    QPointer<TCodeEdit> editor_;
    QTimer *repeatTimer_;
    std::vector<TStep> steps_;
    TMacroState state_ = TMacroState::Stopped;
    bool repeating_ = false;
};
