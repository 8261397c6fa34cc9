#pragma once
// "Search Text": the search text with its history, the options and the
// direction. The replace dialog is the same with one more row.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget *parent = nullptr);

    bool SearchBackwards() const;
    void SetSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool value);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool value);
    bool SearchInSelectionOnly() const;
    void SetSearchInSelectionOnly(bool value);
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool value);
    bool SearchRegularExpression() const;
    void SetSearchRegularExpression(bool value);
    QString SearchText() const;
    void SetSearchText(const QString &text);
    // The list, CR LF separated, newest first: all of it in, the first ten out.
    QString SearchTextHistory() const;
    void SetSearchTextHistory(const QString &history);

    QComboBox *cbSearchText;
    QGroupBox *gbSearchOptions;
    QCheckBox *cbSearchCaseSensitive, *cbSearchWholeWords, *cbSearchFromCursor, *cbSearchSelectedOnly,
        *cbRegularExpression;
    QGroupBox *rgSearchDirection;
    QRadioButton *rbForward, *rbBackward;
    QPushButton *btnOK, *btnCancel;

    void accept() override;

protected:
    // Builds the dialog; withReplaceRow leaves row 1 of the grid for the
    // replace dialog.
    TTextSearchDialog(QWidget *parent, bool withReplaceRow);
    // The edit text moves to the top of the list, in the letter case typed.
    static void UpdateHistory(QComboBox *combo);
    static QString JoinedHistory(const QComboBox *combo);
    static void FillHistory(QComboBox *combo, const QString &history);

    QGridLayout *fGrid;
};
