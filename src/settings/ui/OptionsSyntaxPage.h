#pragma once
// The "Syntax" page of the options dialog: each language's filter, help
// file, SQL dialect and attribute colours and styles, shown at once in a
// sample coloured by the language's own highlighter. Changes go straight to
// the shared highlighter; what each looked like before is kept so that
// Cancel can put it back.

#include "app/EditorOptions.h"
#include "settings/IniFile.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace tarvel {
class TCustomHighlighter;
class THighlighterCatalogue;
class TSQLHighlighter;
}
class QCheckBox;
class QFont;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBracketHighlight;
class TCodeEdit;
class TColorBox;

class TOptionsSyntaxPage : public QWidget {
    Q_OBJECT
public:
    TOptionsSyntaxPage(const tarvel::THighlighterCatalogue &catalogue, QWidget *parent = nullptr);

    // Clears every change, selects the first language, then the given one.
    void Load(tarvel::TCustomHighlighter *active);
    // The matching-bracket highlight of the sample follows these rather than
    // the stored options; Refresh shows it again after they change.
    void SetBracketSource(std::function<bool()> enabled, std::function<TElementColors()> colors);
    void RefreshBrackets();
    // The sample in the given colour scheme, and in the editor's font.
    void ApplyScheme(const TElementColors *colors);
    void SetSampleFont(const QFont &font);

    tarvel::TCustomHighlighter *Current() const;
    bool ColorsChanged(const tarvel::TCustomHighlighter *h) const;
    bool SettingsChanged(const tarvel::TCustomHighlighter *h) const;

    // Writes the files of the changed languages; false when one could not be
    // written (reported). repick is set when the active document, whose
    // highlighter was active, may now belong to another language.
    bool Commit(bool useIni, tarvel::TCustomHighlighter *active, bool &repick);
    // Every changed language returns to how it was when the page was loaded.
    void Revert();

    QComboBox *cbHighlighter, *cbDialect;
    QLineEdit *edHlFilter, *edHelpFile;
    QPushButton *btnBrowseHelp;
    QWidget *pnlDialect;
    QListWidget *lbAttribute;
    TColorBox *clrAttrBack, *clrAttrFore;
    QCheckBox *chbAttrBold, *chbAttrItalic, *chbAttrUnderline;
    TCodeEdit *SampleEdit;

signals:
    // Escape in the sample, which would otherwise keep the key.
    void CancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TChange {
        tarvel::TIniFile Before; // the settings as they were
        bool Colors = false;     // attributes or dialect
        bool Settings = false;   // filter or help file
    };

    tarvel::TSQLHighlighter *CurrentSQL() const;
    TChange &Touch(tarvel::TCustomHighlighter *h);
    void HighlighterChange();
    void AttributeClick();
    void AttributeEdited();
    // The filter or the help file, from its edit.
    void SettingEdited(void (tarvel::TCustomHighlighter::*set)(const std::string &), const QString &text);
    void DialectChanged();
    void BrowseHelp();
    void LoadSample();

    const tarvel::THighlighterCatalogue &catalogue_;
    TBracketHighlight *brackets_;
    std::function<bool()> bracketsEnabled_;
    std::function<TElementColors()> bracketColors_;
    std::map<tarvel::TCustomHighlighter *, TChange> changes_;
    bool loading_ = false;
};
