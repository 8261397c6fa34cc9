#include "app/StatusNotice.h"

#include "app/EditAppIntfs.h"
#include "app/EditorDocument.h"
#include "app/EditorForm.h"

namespace {

const QString OfferLink = QStringLiteral("offer");

TEditor *EditorOf(IDocument *document)
{
    return dynamic_cast<TEditor *>(document);
}

} // namespace

TStatusNotice::TStatusNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusNotice"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    hide();
    connect(this, &QLabel::linkActivated, this, &TStatusNotice::Clicked);
}

void TStatusNotice::ShowFor(IDocument *document)
{
    const TEditor *editor = EditorOf(document);
    const QString notice = editor ? editor->Notice() : QString();
    QString shown = notice.toHtmlEscaped();
    if (editor && editor->OfferedPage() != TEditor::NoPageOffer)
        shown = QStringLiteral("<a href=\"%1\">%2</a>").arg(OfferLink, shown);
    if (text() != shown) {
        setText(shown);
        setToolTip(notice);
    }
    setVisible(!notice.isEmpty());
}

void TStatusNotice::Clicked()
{
    if (TEditor *editor = EditorOf(ActiveDocument.get()))
        editor->AcceptPageOffer();
}
