#pragma once
// A shown main window with fresh options, services and document factory, for
// the tests that drive the whole window.

#include "ScriptedServices.h"
#include "app/EditAppIntfs.h"
#include "app/EditorFactory.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"
#include "app/TarvelMainForm.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <memory>

class TMainFormTest : public QObject {
protected:
    std::unique_ptr<TScriptedServices> services;
    TTarvelMainForm *form = nullptr;

    bool StartMainForm()
    {
        EditorOptions = TEditorOptions();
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
