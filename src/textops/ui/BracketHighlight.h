#pragma once
// Highlights the bracket at the caret (or just before it) and its partner in
// the Matching brackets colours. Worked out when the caret or the text
// changes, never while painting.

#include "app/EditorOptions.h"

#include <QObject>

#include <functional>

class TCodeEdit;

class TBracketHighlight : public QObject {
    Q_OBJECT
public:
    explicit TBracketHighlight(TCodeEdit *edit);

    // Positions of the highlighted bracket and its partner; -1 for none.
    long Bracket() const { return bracket_; }
    long Partner() const { return partner_; }
    void Update();
    // Whether to highlight and in which colours: the editor options unless
    // given here (a sample that shows choices not yet confirmed).
    void SetSource(std::function<bool()> enabled, std::function<TElementColors()> colors);

private:
    long MatchAt(long pos) const;
    void Show(long bracket, long partner);

    TCodeEdit *edit_;
    long bracket_ = -1;
    long partner_ = -1;
    std::function<bool()> enabled_;
    std::function<TElementColors()> colors_;
};
