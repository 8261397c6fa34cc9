#pragma once
// A shown main window with fresh options, services and document factory, for
// the tests that drive the whole window.

#include "ScriptedServices.h"
#include "app/EditAppIntfs.h"
#include "app/EditorFactory.h"
#include "app/EditorForm.h"
#include "app/CodeEdit.h"
#include "app/EditorOptions.h"
#include "app/TarvelMainForm.h"
#include "search/SearchState.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TMainFormTest : public QObject {
protected:
    std::unique_ptr<TScriptedServices> services;
    TTarvelMainForm *form = nullptr;
    // The per-user settings folder of the window: a fresh one for every
    // start, unless a test restarts the window over the settings it left.
    std::unique_ptr<QTemporaryDir> settingsDir;
    // Files the tests open.
    QTemporaryDir dir;

    QString writeTestFile(const QString &name, const QByteArray &content = "text\n")
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

    bool StartMainForm(bool keepSettings = false)
    {
        if (!keepSettings || !settingsDir) {
            settingsDir = std::make_unique<QTemporaryDir>();
            qputenv("TARVEL_SETTINGS_DIR", settingsDir->path().toLocal8Bit());
        }
        EditorOptions = TEditorOptions();
        tarvel::SearchState().Clear();
        services = std::make_unique<TScriptedServices>();
        DocumentFactory = std::make_shared<TEditorFactory>();
        form = new TTarvelMainForm;
        form->show();
        return QTest::qWaitForWindowActive(form);
    }

    // Lets posted work (tab release, recent-file items) run, then one idle
    // pass over the actions and the status bar.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        form->UpdateActions();
    }

    // Writes the file, opens it in the window and answers its editing control.
    TCodeEdit *OpenWrittenFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        form->OpenDocument(path, false);
        settle();
        return form->findChild<TCodeEdit *>();
    }

    // Answers how many questions came that no test expected.
    int StopMainForm()
    {
        delete form;
        form = nullptr;
        DocumentFactory.reset();
        const int unexpected = services->unexpected;
        services.reset();
        return unexpected;
    }
};
