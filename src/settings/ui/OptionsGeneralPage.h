#pragma once
// The "General" page of the options dialog: editor switches, tab size, auto
// save, gutter, font and the choice of store.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
struct TEditorOptions;

class TOptionsGeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit TOptionsGeneralPage(QWidget *parent = nullptr);

    void Load(const TEditorOptions &options);
    // The first of digit count, tab size and font size that is not an
    // integer, after reporting it; nullptr when all are.
    QWidget *InvalidNumberField() const;
    // Only after InvalidNumberField() found none. With no face selected the
    // stored one stays: it may be a face this machine lacks.
    void Store(TEditorOptions &options) const;

    QCheckBox *chbExpandTabs, *chbPersistentBlocks, *chbAutoIndent, *chbCursorBeyondEOL,
        *chbLockEditROFiles, *chbWarnEditROFiles, *chbSearchTextAtCaret, *chbVerticalBlocks,
        *chbStorePos, *chbMatchingBrackets, *chbAutoCloseTags, *chkWarnClosingMultiTabs,
        *chbAutoSave, *chbGutterVisible, *chbShowLineNums, *chbUseINI;
    QLineEdit *edTabSize, *edGutterDigitCount;
    QSpinBox *edAutoSaveInterval;
    QComboBox *cbFontName, *cbFontSize;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
