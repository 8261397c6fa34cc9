#pragma once
// The dialog that edits the paragraph margins of the editor options.

#include <QDialog>

class QCheckBox;
class QLineEdit;
struct TEditorOptions;

class TMarginsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMarginsDialog(QWidget *parent = nullptr);

    void LoadValues(const TEditorOptions &options);
    // Left, right and paragraph in that order, each stored as soon as it
    // converts; false at the first field that is no integer (reported), the
    // fields after it and the check box keeping their old values.
    bool StoreValues(TEditorOptions &options) const;

    QLineEdit *edMarginLeft;
    QLineEdit *edMarginRight;
    QLineEdit *edParagraph;
    QCheckBox *chbVisibleRightMargin;
};

// Shows the dialog on the options; true when confirmed and stored without error.
bool ExecuteMarginsDialog(QWidget *parent, TEditorOptions &options);
