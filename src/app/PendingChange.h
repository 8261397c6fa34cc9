#pragma once

class QsciScintillaBase;

// A change of the text followed from the control's before-change notice to
// its end. The editor turns the after-change notice off: for it the control
// counts every character before the change, so one keystroke near the end of
// a big file would cost the whole file. Whoever keeps figures that follow the
// text finishes the change before reading them: at the next notice, before
// styling, or once the event loop runs again.
class TPendingChange {
public:
    // At a before-insert or before-delete notice.
    void Begin(const QsciScintillaBase &edit, int type, long position, long length);
    // True, once, when the change begun is done; its figures below are then
    // those of the change.
    bool Finish(const QsciScintillaBase &edit);

    bool Inserted = false;
    long Position = 0;
    long Length = 0;
    int Line = 0; // of Position
    int LinesAdded = 0;

private:
    bool active_ = false;
    long lengthAfter_ = 0;
    long linesBefore_ = 0;
};
