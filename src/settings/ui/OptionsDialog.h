#pragma once
// The options dialog: the editor options on "General" and "Colors", every
// language's settings on "Syntax". OK stores the record and writes the
// changed languages' files; Cancel leaves the record alone and returns each
// changed language to how it was.

#include <QDialog>

namespace tarvel {
class TCustomHighlighter;
class THighlighterCatalogue;
}
class QDialogButtonBox;
class QTabWidget;
class TCommandsDataModule;
class TOptionsColorsPage;
class TOptionsGeneralPage;
class TOptionsSyntaxPage;
struct TEditorOptions;

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // active: the active document's highlighter, or none.
    TOptionsDialog(TEditorOptions &options, const tarvel::THighlighterCatalogue &catalogue,
                   tarvel::TCustomHighlighter *active, QWidget *parent = nullptr);

    // After OK: the active document should choose its highlighter again.
    bool RepickNeeded() const { return repick_; }

    // A number field that is no integer keeps the dialog open, with nothing applied.
    void accept() override;
    void reject() override;

    QTabWidget *PageControl;
    TOptionsGeneralPage *General;
    TOptionsColorsPage *Colors;
    TOptionsSyntaxPage *Syntax;
    QDialogButtonBox *Buttons;

private:
    TEditorOptions &options_;
    tarvel::TCustomHighlighter *active_;
    bool repick_ = false;
};

// Runs the dialog for the active document; on OK applies the options to it
// and lets it choose its highlighter again where filters changed. False when
// no document is active or the dialog was cancelled.
bool ExecuteOptionsDialog(QWidget *parent, TCommandsDataModule &module);
