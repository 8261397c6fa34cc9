/*
 * Starts the editor. A PDF print command runs alone; otherwise the warm-up overlaps application
 * set-up and the HTML tag list must load. The instance server then either hands the files to a
 * running editor and ends, or lets this process open them in its own window.
 */
#include "app/EditorFactory.h"
#include "app/HtmlTagList.h"
#include "app/AppPaths.h"
#include "app/Services.h"
#include "app/SingleInstance.h"
#include "app/StartupWarmUp.h"
#include "app/TarvelMainForm.h"
#include "print/PrintPdfCommand.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    if (IsPrintPdfCommand(argc, argv))
        return RunPrintPdfCommand(argc, argv);
    // Declared before the application, so it is destroyed last, and its work is waited for then.
    const TStartupWarmUp warmUp;
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);

    // Module initialisation, before any window exists.
    DocumentFactory = std::make_shared<TEditorFactory>();
    QString error;
    if (!LoadHtmlTagList(programDataPath(QStringLiteral("HTMLTags.txt")), &error)) {
        ShowError(error);
        DocumentFactory.reset();
        return 1;
    }

    const QStringList arguments = QApplication::arguments().mid(1);
    TInstanceServer instanceServer;
    if (instanceServer.Start(arguments) == TStartRole::HandedOff) {
        DocumentFactory.reset();
        return 0;
    }

    int result = 0;
    {
        // Scoped so the window, whose destructor closes documents through DocumentFactory, is gone
        // before the factory is reset.
        TTarvelMainForm mainForm;
        QObject::connect(&instanceServer, &TInstanceServer::filesReceived, &mainForm,
                         &TTarvelMainForm::ReceiveFiles);
        // Queued, so a quit requested while command-line files open before exec still takes effect
        // once the loop runs.
        QObject::connect(&mainForm, &TMainForm::applicationTerminateRequested, &app,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        if (!mainForm.OpenCommandLineFiles(arguments))
            mainForm.OpenDocument(QString(), false);
        mainForm.show();

        const QString shot = qEnvironmentVariable("TARVEL_SCREENSHOT");
        if (!shot.isEmpty())
            QTimer::singleShot(3000, &mainForm, [&mainForm, shot] { mainForm.grab().save(shot); });
        result = app.exec();
    }

    // Module finalisation.
    DocumentFactory.reset();
    ClearHtmlTagList();
    return result;
}
