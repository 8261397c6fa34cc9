#pragma once
// A colour combo with a swatch and a readable name per entry: the standard
// and extended colours, the desktop's colours by name, optionally "None",
// and "Custom..." that opens the colour dialog. Values keep their stored
// form, so a system colour stays a system colour.

#include "highlight/Colour.h"

#include <QComboBox>

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(bool offerNone, QWidget *parent = nullptr);

    tarvel::TColor Selected() const { return selected_; }
    // Shows the value; one outside the list becomes the custom entry.
    // Sends no ColorChanged.
    void SetSelected(tarvel::TColor value);

signals:
    // The user chose a colour (from the list or the colour dialog).
    void ColorChanged(tarvel::TColor value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Chosen(int index);
    void Fill();
    int IndexOf(tarvel::TColor value) const;
    void ShowCustom(tarvel::TColor value);

    bool offerNone_;
    int customIndex_ = -1; // the entry that shows a custom colour, if any
    tarvel::TColor selected_ = tarvel::clNone;
};
