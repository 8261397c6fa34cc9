#pragma once
// The print preview window: the engine's pages, whole page or zoomed in
// steps, paged with the buttons or the keys, printed with its own dialog.

#include <QDialog>

class QAction;
class QPrintPreviewWidget;
class QPushButton;
class QToolButton;
class TEditPrint;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    enum TScaleMode { pscWholePage, pscPageWidth, pscUserScaled };
    static constexpr int ZoomStep = 50;
    static constexpr int MinScalePercent = 50;
    static constexpr int MaxScalePercent = 200;

    // Connects the preview to the engine and lays out its pages; the caption
    // names the engine's DocTitle.
    explicit TPreviewForm(TEditPrint &engine, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    QPushButton *btnPrint = nullptr;
    QToolButton *btnNext = nullptr, *btnPrev = nullptr, *btnZoomIn = nullptr, *btnZoomOut = nullptr;
    QPushButton *btnClose = nullptr;
    QAction *actPageNext = nullptr, *actPagePrev = nullptr, *actZoomIn = nullptr, *actZoomOut = nullptr;
    QPrintPreviewWidget *EditPrintPreview = nullptr;

    int ScalePercent() const { return scalePercent_; }
    // Any value switches to the user's scale.
    void SetScalePercent(int percent);
    TScaleMode ScaleMode() const { return scaleMode_; }
    int CurrentPage() const;
    int PageCount() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPage(int page);
    void UpdateButtons();
    void PrintClicked();

    TEditPrint &engine_;
    int scalePercent_ = 100;
    TScaleMode scaleMode_ = pscWholePage;
};
