/*
 * Gives the document tests one shown page control whose tabs the shared document factory fills,
 * plus whole-file read and write helpers for checking disk contents. The constructor resets the
 * global editor options and replaces the factory, so each environment starts from defaults; the
 * destructor tears the tabs down before the scripted services are restored.
 */
#pragma once
// A page control in a shown window with a fresh document factory, and a few
// helpers shared by the document tests.

#include "ScriptedServices.h"
#include "app/CodeEdit.h"
#include "app/EditorFactory.h"
#include "app/EditorForm.h"
#include "app/EditorOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <memory>

struct TEditorTestEnv {
    std::unique_ptr<QTabWidget> pages;
    TScriptedServices services;

    TEditorTestEnv()
    {
        // Resets the global options every document test reads, so a change one test made to them
        // is gone before the next one starts.
        EditorOptions = TEditorOptions();
        DocumentFactory = std::make_shared<TEditorFactory>();
        pages = std::make_unique<QTabWidget>();
        pages->resize(600, 400);
        // The page control is shown and activated so that key clicks sent by the tests reach an
        // active window.
        pages->show();
        pages->activateWindow();
        (void)QTest::qWaitForWindowActive(pages.get());
    }
    ~TEditorTestEnv()
    {
        // The closing flag is set only for as long as the page control and its tabs are being
        // destroyed, then cleared again for the next environment.
        TEditorForm::SetMainWindowClosing(true);
        // Destroyed here, in the destructor body, so the tabs go while the scripted services
        // member still answers any question; members are only destroyed after this body runs.
        pages.reset();
        TEditorForm::SetMainWindowClosing(false);
        DocumentFactory.reset();
    }

    std::shared_ptr<TEditor> NewDocument()
    {
        // The cast is unchecked: it relies on the factory's tab documents being TEditor objects.
        return std::static_pointer_cast<TEditor>(DocumentFactory->CreateTabDocument(pages.get()));
    }
    std::shared_ptr<TEditor> Open(const QString &name)
    {
        auto document = NewDocument();
        // Options are applied before the file is read; the result of OpenFile is not checked here,
        // so callers check the document themselves.
        document->ApplyOptions(EditorOptions);
        document->OpenFile(name);
        return document;
    }
    // Lets posted work (tab release, recent-file items) run.
    static void Settle()
    {
        // Three passes, because work done in one pass may post further work for the next.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QString TabText(int index) const { return pages->tabText(index); }
};

inline QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    // An unreadable file yields a marker text, so comparing it with expected contents fails
    // instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool WriteAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    // True only when the file opened and every byte went out; the QFile closes when it leaves
    // scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
