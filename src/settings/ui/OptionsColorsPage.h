#pragma once
// The "Colors" page of the options dialog: the five elements of the colour
// scheme, each with a background and a foreground, on a working copy that
// a preview shows at once.

#include "app/EditorOptions.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class TCodeEdit;
class TColorBox;

class TOptionsColorsPage : public QWidget {
    Q_OBJECT
public:
    explicit TOptionsColorsPage(QWidget *parent = nullptr);

    // Takes a copy of the scheme and the font of the preview.
    void Load(const TEditorOptions &options);
    const TElementColors *Scheme() const { return scheme_; }

    QListWidget *lbElement;
    TColorBox *clrBack, *clrFore;
    QLabel *lblFore;
    QPushButton *btnDefault;
    TCodeEdit *PreviewEdit;

signals:
    // The user changed a colour of the working copy.
    void SchemeChanged();

private:
    void ElementClick();
    void ColorChosen(bool background, tarvel::TColor value);
    void ResetToDefault();
    void ColorPreview();

    TElementColors scheme_[ceCount];
};
