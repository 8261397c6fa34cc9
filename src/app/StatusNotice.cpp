/*
 * Keeps the status-bar note in step with the active document: ShowFor puts a running load or save
 * ahead of the document's own note, escapes it, turns an offered page into a link, and holds the
 * document weakly for Clicked.
 */
#include "app/StatusNotice.h"

#include "app/EditAppIntfs.h"
#include "app/EditorDocument.h"
#include "app/EditorForm.h"

namespace {

const QString OfferLink = QStringLiteral("offer");

} // namespace

TStatusNotice::TStatusNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusNotice"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Taking the focus would leave no active document to reread.
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(this, &QLabel::linkActivated, this, &TStatusNotice::Clicked);
}

void TStatusNotice::ShowFor(const std::shared_ptr<IDocument> &document)
{
    const std::shared_ptr<TEditor> editor = std::dynamic_pointer_cast<TEditor>(document);
    shown_ = editor;
    // A load or save in progress says so before any note.
    const QString progress = editor ? editor->Progress() : QString();
    const QString notice = !progress.isEmpty() ? progress : editor ? editor->Notice() : QString();
    QString shown = notice.toHtmlEscaped();
    // Only a note shown without progress can carry the link, and any activated link accepts the
    // offer.
    if (progress.isEmpty() && editor && editor->OfferedPage() != TEditor::NoPageOffer)
        shown = QStringLiteral("<a href=\"%1\">%2</a>").arg(OfferLink, shown);
    if (text() != shown) {
        setText(shown);
        setToolTip(notice);
    }
    setVisible(!notice.isEmpty());
}

void TStatusNotice::Clicked()
{
    // A document closed since it was shown takes no click.
    if (const std::shared_ptr<TEditor> editor = shown_.lock())
        editor->AcceptPageOffer();
}
