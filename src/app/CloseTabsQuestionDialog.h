#pragma once
// Asked once when the main window closes with several tabs open.

#include <QDialog>

class QCheckBox;

class TCloseTabsQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCloseTabsQuestionDialog(QWidget *parent = nullptr);
    QCheckBox *chbDoNotShowAgain;
};
