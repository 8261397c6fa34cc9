/*
 * Builds the about dialog. An icon, the program name and version, a legal notice and two clickable
 * addresses sit in a fixed-size grid above an OK button. The version comes from ProgramVersion,
 * which takes the TARVEL_VERSION build macro when defined. Link labels do not let Qt open their
 * links; each opens the address kept in its tooltip through the desktop services.
 */
#include "app/AboutDlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

QString ProgramVersion()
{
#ifdef TARVEL_VERSION
    // TARVEL_VERSION has to expand to a string literal for QStringLiteral to take it.
    return QStringLiteral(TARVEL_VERSION);
#else
    return QStringLiteral("0.0.0.0");
#endif
}

namespace {

// A link whose target is its hint, opened through the desktop.
QLabel *linkLabel(const QString &text, const QString &target, QWidget *parent)
{
    // Target and text are both HTML-escaped, so quotes or angle brackets in either cannot break
    // the anchor markup.
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(target.toHtmlEscaped(), text.toHtmlEscaped()),
                             parent);
    label->setToolTip(target);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With Qt's own opening off, the click handler opens the tooltip text instead, so tooltip and
    // target must stay equal.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [label] { QDesktopServices::openUrl(QUrl(label->toolTip())); });
    return label;
}

} // namespace

TAboutDlg::TAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Tarvel"));
    auto *icon = new QLabel(this);
    // The pixmap is taken from the window icon the dialog has when built, at 48 by 48 pixels.
    icon->setPixmap(windowIcon().pixmap(48, 48));
    auto *name = new QLabel(QStringLiteral("Tarvel\nVersion"), this);
    auto *version = new QLabel(ProgramVersion(), this);
    // The object name lets findChild or a style sheet reach the version label.
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto *legal = new QLabel(
        QStringLiteral("Free software: you may use, copy and share it; it comes without any warranty."),
        this);
    legal->setWordWrap(true);
    auto *mail = linkLabel(QStringLiteral("tarvel@example.org"),
                           QStringLiteral("mailto:tarvel@example.org"), this);
    auto *web = linkLabel(QStringLiteral("https://tarvel.example.org"),
                          QStringLiteral("https://tarvel.example.org"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The icon spans rows 0 and 1 in column 0. The texts fill columns 1 and 2, and the button box
    // spans all three columns of row 4.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version, 0, 2);
    layout->addWidget(legal, 1, 1, 1, 2);
    layout->addWidget(mail, 2, 1, 1, 2);
    layout->addWidget(web, 3, 1, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    // The dialog is held at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
