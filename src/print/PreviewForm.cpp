/*
 * Shows a maximised modal preview window around a QPrintPreviewWidget bound to the engine's
 * printer. The widget asks for pages through paintRequested, which the engine's Render answers
 * under a progress dialog. previewChanged and each page or zoom step refresh which actions are
 * enabled. Page and zoom targets are clamped to their ranges. An application-wide event filter,
 * installed in the constructor and removed in the destructor, takes Escape, Page Up, Page Down,
 * Home and End from any widget in this window before the page view scrolls with them. Print
 * reopens the print dialog bounded by the previewed page count, then runs the job.
 */
#include "print/PreviewForm.h"

#include "app/Services.h"
#include "print/DocumentPrint.h"
#include "print/EditPrint.h"
#include "print/PrintProgressDialog.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPreviewForm::TPreviewForm(TEditPrint &engine, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      engine_(engine)
{
    setObjectName(QStringLiteral("TPreviewForm"));
    setWindowTitle(AppTitle + QStringLiteral(" - ") + engine.DocTitle + QStringLiteral(" (Preview)"));
    setWindowState(Qt::WindowMaximized);

    actPageNext = new QAction(QStringLiteral("&Next Page"), this);
    actPagePrev = new QAction(QStringLiteral("Pre&v Page"), this);
    actZoomIn = new QAction(QStringLiteral("Zoom &In"), this);
    actZoomOut = new QAction(QStringLiteral("Zoom &Out"), this);

    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    btnPrint = new QPushButton(QStringLiteral("&Print..."), panel);
    row->addWidget(btnPrint);
    auto toolButton = [panel, row](QAction *action) {
        auto *button = new QToolButton(panel);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
        return button;
    };
    btnNext = toolButton(actPageNext);
    btnPrev = toolButton(actPagePrev);
    btnZoomIn = toolButton(actZoomIn);
    btnZoomOut = toolButton(actZoomOut);
    btnClose = new QPushButton(QStringLiteral("&Close"), panel);
    row->addWidget(btnClose);
    row->addStretch(1);

    EditPrintPreview = new QPrintPreviewWidget(&engine.Printer(), this);
    EditPrintPreview->setObjectName(QStringLiteral("EditPrintPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(EditPrintPreview, 1);

    // Every redraw the widget asks for renders the whole text again, under a progress dialog that
    // lasts only that render.
    connect(EditPrintPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        TPrintProgressDialog progress(this, QStringLiteral("Preparing the preview..."));
        engine_.Render(*printer, progress.Callback());
    });
    connect(EditPrintPreview, &QPrintPreviewWidget::previewChanged, this, &TPreviewForm::UpdateButtons);
    connect(actPageNext, &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(actPagePrev, &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(actZoomIn, &QAction::triggered, this, [this] { SetScalePercent(scalePercent_ + ZoomStep); });
    connect(actZoomOut, &QAction::triggered, this, [this] { SetScalePercent(scalePercent_ - ZoomStep); });
    connect(btnPrint, &QPushButton::clicked, this, &TPreviewForm::PrintClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    // The fit is set before the first render is asked for.
    EditPrintPreview->fitInView();
    EditPrintPreview->updatePreview();
    UpdateButtons();
    // The window sees the keys before the page view scrolls with them.
    qApp->installEventFilter(this);
}

TPreviewForm::~TPreviewForm()
{
    qApp->removeEventFilter(this);
}

int TPreviewForm::CurrentPage() const
{
    return EditPrintPreview->currentPage();
}

int TPreviewForm::PageCount() const
{
    return EditPrintPreview->pageCount();
}

void TPreviewForm::SetScalePercent(int percent)
{
    // The zoom is clamped to its limits, and the mode becomes user-scaled, replacing the initial
    // fit.
    scalePercent_ = std::clamp(percent, MinScalePercent, MaxScalePercent);
    scaleMode_ = pscUserScaled;
    EditPrintPreview->setZoomFactor(scalePercent_ / 100.0);
    UpdateButtons();
}

void TPreviewForm::ShowPage(int page)
{
    // The page is clamped to 1 through the page count; with 5 pages, Next on page 5 asks for 6 and
    // stays on 5, and with no pages the target is 1.
    EditPrintPreview->setCurrentPage(std::clamp(page, 1, std::max(1, PageCount())));
    UpdateButtons();
}

void TPreviewForm::UpdateButtons()
{
    actPageNext->setEnabled(CurrentPage() < PageCount());
    actPagePrev->setEnabled(CurrentPage() > 1);
    actZoomIn->setEnabled(scalePercent_ < MaxScalePercent);
    actZoomOut->setEnabled(scalePercent_ > MinScalePercent);
}

void TPreviewForm::PrintClicked()
{
    // What the preview shows, on the printer the dialog leaves.
    if (!UiServices().PrintDialog(engine_.Printer(), PageCount()))
        return;
    RunPrintJob(engine_, this);
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at widgets are handled; everything else goes on as usual.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    // The filter sees the keys of the whole application, so keys for widgets outside this window
    // pass on unchanged.
    if (widget != this && !isAncestorOf(widget))
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: ShowPage(CurrentPage() - 1); return true;
    case Qt::Key_PageDown: ShowPage(CurrentPage() + 1); return true;
    case Qt::Key_Home: ShowPage(1); return true;
    // End goes to the last page; with no pages ShowPage clamps it to 1.
    case Qt::Key_End: ShowPage(PageCount()); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}
