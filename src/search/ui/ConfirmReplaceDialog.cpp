/*
 * Builds the per-occurrence confirmation dialog and places it next to the occurrence on screen.
 * The constructor fixes the dialog's size once. Prepare then sets the question, and
 * ConfirmReplacePosition uses that fixed size to keep the dialog off the occurrence's line. The
 * four buttons end the dialog with the TConfirmResult codes.
 */
#include "search/ui/ConfirmReplaceDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// A guarded pointer: it becomes null by itself when the dialog is deleted, so testing it for null
// tells whether one exists.
QPointer<TConfirmReplaceDialog> ConfirmReplaceDialog;

namespace {

constexpr int OccurrenceGap = 4;  // pixels between the dialog and the line
constexpr int LabelWidth = 280;   // the question wraps within this
constexpr int IconSize = 32;

} // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Confirm replace"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(IconSize, IconSize));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setFixedWidth(LabelWidth);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(lblConfirmation, 1);
    layout->addLayout(top);

    auto *buttons = new QHBoxLayout;
    btnReplace = new QPushButton(QStringLiteral("&Yes"), this);
    btnSkip = new QPushButton(QStringLiteral("&No"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnReplaceAll = new QPushButton(QStringLiteral("Yes to &all"), this);
    btnReplace->setDefault(true);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    for (QPushButton *b : {btnReplace, btnSkip, btnCancel, btnReplaceAll})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Each button ends exec() with its own code. crCancel is 0, the same value as
    // QDialog::Rejected, so closing the dialog reads as Cancel.
    connect(btnReplace, &QPushButton::clicked, this, [this] { done(crYes); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(crNo); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(crCancel); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(crYesToAll); });
    // The size stays the same whatever the question says.
    lblConfirmation->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(QString(40, QLatin1Char('x'))));
    // The size is set for a 40-character search text; longer texts wrap inside the fixed label
    // width.
    setFixedSize(sizeHint());
}

void TConfirmReplaceDialog::Prepare(const QString &searchText, const QRect &editor, int x, int top, int bottom)
{
    lblConfirmation->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(searchText));
    move(ConfirmReplacePosition(editor, x, top, bottom, size()));
}

QPoint ConfirmReplacePosition(const QRect &editor, int x, int top, int bottom, const QSize &dialog)
{
    const int w = dialog.width(), h = dialog.height();
    const int right = editor.left() + editor.width();
    int left;
    // Editor left 100, width 200, dialog 300 wide: left = 100 - 50 = 50, centred. Editor 0..800
    // with x 600: 600 + 300 > 800, so left = 500.
    if (editor.width() <= w) {
        left = editor.left() - (w - editor.width()) / 2;
    } else {
        left = x;
        if (left + w > right)
            left = right - w;
    }
    // Editor top 0, height 600: lowerThird = 1201 / 3 = 400. A line ending at 450 puts the dialog
    // above it; one ending at 400 puts it below.
    const int lowerThird = editor.top() + (editor.height() * 2 + 1) / 3; // two thirds, rounded
    const int y = bottom > lowerThird ? top - h - OccurrenceGap : bottom + OccurrenceGap;
    return {left, y};
}
