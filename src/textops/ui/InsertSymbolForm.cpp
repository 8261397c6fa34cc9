/*
 * Builds a 16 by 16 grid of tool buttons, one per byte value, labelled with SymbolText for the
 * given code page. The event filter reports the hovered button's code in the title through
 * ShowCode. A click inserts the label into ActiveEditTarget. The position is kept in a
 * process-wide static on done, and the next form's constructor moves there.
 */
#include "textops/ui/InsertSymbolForm.h"

#include "app/EditAppIntfs.h"
#include "encoding/Convert.h"
#include "encoding/Encodings.h"

#include <QApplication>
#include <QEvent>
#include <QToolButton>

namespace {

constexpr int ButtonSize = 16;
constexpr int ButtonPitch = 17;
// Sixteen columns at a pitch of 17 give the width of 272.
constexpr QSize ClientSize(272, 273);
const char *const CodeProperty = "symbolCode";
const char *const TextProperty = "symbolText";

QPoint rememberedPosition(-1, -1);

} // namespace

QString TInsertSymbolForm::SymbolText(int code, int codePage)
{
    // Only byte values 1 to 255 are decoded; 0 and anything else give empty text.
    if (code <= 0 || code > 0xFF)
        return {};
    const std::string text = tarvel::DecodeBytes(std::string(1, char(code)), tarvel::cpWindows, codePage);
    const QString result = QString::fromStdString(text);
    const QList<uint> points = result.toUcs4();
    // A decode giving other than exactly one code point, or one at or above ByteEscapeBase, counts
    // as undefined.
    if (points.size() != 1 || points.first() >= tarvel::ByteEscapeBase)
        return {};
    return result;
}

QPoint TInsertSymbolForm::RememberedPosition()
{
    return rememberedPosition;
}

TInsertSymbolForm::TInsertSymbolForm(int codePage, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertSymbolForm"));
    setWindowTitle(QStringLiteral("Code: 0"));
    setFixedSize(ClientSize);
    for (int code = 0; code < GridSize * GridSize; ++code) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // E.g. code 17 sits in column 1, row 1, at (17, 17).
        button->setGeometry(ButtonPitch * (code % GridSize), ButtonPitch * (code / GridSize), ButtonSize, ButtonSize);
        const QString text = SymbolText(code, codePage);
        // "&" would be taken for a mnemonic mark.
        button->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setProperty(CodeProperty, code);
        button->setProperty(TextProperty, text);
        button->installEventFilter(this);
        // The empty label of an undefined code makes its button do nothing. ActiveEditTarget is
        // read at each click.
        connect(button, &QToolButton::clicked, this, [text] {
            if (text.isEmpty())
                return;
            if (std::shared_ptr<IEditTarget> target = ActiveEditTarget)
                target->InsertText(ikText, text);
        });
        buttons_[code] = button;
    }
    if (rememberedPosition.x() != -1)
        move(rememberedPosition);
}

bool TInsertSymbolForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        const QVariant code = watched->property(CodeProperty);
        // Only the buttons carry the code property; other watched objects are passed through
        // unchanged.
        if (code.isValid())
            ShowCode(code.toInt());
    }
    return QDialog::eventFilter(watched, event);
}

void TInsertSymbolForm::ShowCode(int code)
{
    // shownCode_ starts at 0, matching the initial title "Code: 0".
    if (code == shownCode_)
        return;
    shownCode_ = code;
    setWindowTitle(QStringLiteral("Code: %1").arg(code));
}

void TInsertSymbolForm::done(int result)
{
    // Accept and reject both end here, so the position is kept however the dialog is closed.
    rememberedPosition = pos();
    QDialog::done(result);
}

void ExecuteInsertSymbol(int codePage)
{
    TInsertSymbolForm form(codePage, QApplication::activeWindow());
    form.exec();
}
