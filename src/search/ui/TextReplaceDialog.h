#pragma once
// "Replace text": the search dialog with the replacement and its history.

#include "search/ui/TextSearchDialog.h"

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget *parent = nullptr);

    QString ReplaceText() const;
    void SetReplaceText(const QString &text);
    QString ReplaceTextHistory() const;
    void SetReplaceTextHistory(const QString &history);

    QComboBox *cbReplaceText;

    void accept() override;
};
