#pragma once
// Highlights the bracket at the caret (or just before it) and its partner in
// the Matching brackets colours. Worked out when the caret or the text
// changes, never while painting.

#include <QObject>

class TCodeEdit;

class TBracketHighlight : public QObject {
    Q_OBJECT
public:
    explicit TBracketHighlight(TCodeEdit *edit);

    // Positions of the highlighted bracket and its partner; -1 for none.
    long Bracket() const { return bracket_; }
    long Partner() const { return partner_; }
    void Update();

private:
    long MatchAt(long pos) const;
    void Show(long bracket, long partner);

    TCodeEdit *edit_;
    long bracket_ = -1;
    long partner_ = -1;
};
