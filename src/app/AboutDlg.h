#pragma once
// The about box: program name, version, legal notice and two addresses.

#include <QDialog>

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);
};

// The program's version string, "0.0.0.0" when the build carries none.
QString ProgramVersion();
