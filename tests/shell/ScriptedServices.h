#pragma once
// Answers message boxes and file dialogs from a script and records what was
// asked, so shell tests run without anyone at the screen.

#include "app/Services.h"

#include <QColor>
#include <QPrinter>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

class TScriptedServices : public IUiServices {
public:
    struct TMessage {
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    struct TSaveRequest {
        QString filter, initialDir, proposedName;
    };

    std::deque<QMessageBox::StandardButton> answers; // next message box answers
    std::deque<QString> saveNames;                   // next Save As answers ("" = cancel)
    std::deque<QString> openNames;                   // also the existing-file answers
    std::vector<TSaveRequest> existingRequests;      // filter and folder asked with (no name)
    std::deque<QColor> colors;                       // next colour dialog answers (invalid = cancel)
    std::deque<int> choices;                         // next ChooseButton answers (button index)
    std::vector<QStringList> choiceButtons;          // the buttons each ChooseButton offered
    std::vector<int> choiceDefaults;                 // and the default among them
    std::deque<QString> inputs;                      // next input query answers (null = cancel)
    std::deque<std::pair<bool, bool>> closeTabsAnswers; // (OK, box ticked)
    std::vector<TMessage> messages;
    std::vector<QString> inputPrompts, inputValues;   // asked prompts and the texts shown
    int closeTabsAsked = 0;
    std::vector<TSaveRequest> saveRequests;
    std::vector<QUrl> openedUrls;                    // what went to the desktop's viewer
    std::vector<QStringList> startedPrograms;        // program, then its arguments
    struct TPrintAnswer {
        bool accept = true;
        QString pdfFile;      // printing into this PDF file
        int from = 0, to = 0; // a page range when from > 0
        int copies = 1;
        bool collate = true;
        bool reverse = false;
    };
    std::deque<TPrintAnswer> printAnswers;
    std::vector<int> printPageCounts;                // page counts the print dialogs offered
    bool desktopRefuses = false;                     // OpenUrl and StartProgram fail
    int unexpected = 0; // a box or dialog the script had no answer for
    // Runs while a message box is "open", as the event loop would run then.
    std::function<void(const QString &text)> whileAsking;

    TScriptedServices() : previous_(&UiServices()) { SetUiServices(this); }
    ~TScriptedServices() override { SetUiServices(previous_); }

    QMessageBox::StandardButton MessageBox(const QString &text, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override
    {
        messages.push_back({text, icon, buttons});
        if (whileAsking)
            whileAsking(text);
        if (answers.empty()) {
            ++unexpected;
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
        }
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int ChooseButton(const QString &text, QMessageBox::Icon icon, const QStringList &buttons, int defaultButton) override
    {
        choiceDefaults.push_back(defaultButton);
        messages.push_back({text, icon, QMessageBox::NoButton});
        choiceButtons.push_back(buttons);
        if (whileAsking)
            whileAsking(text);
        if (choices.empty()) {
            ++unexpected;
            return -1;
        }
        const int answer = choices.front();
        choices.pop_front();
        return answer;
    }
    QString OpenFileName(const QString &, int &, const QString &) override
    {
        if (openNames.empty()) {
            ++unexpected;
            return {};
        }
        QString name = openNames.front();
        openNames.pop_front();
        return name;
    }
    QString ExistingFileName(const QString &filter, const QString &initialDir) override
    {
        existingRequests.push_back({filter, initialDir, QString()});
        int index = 1;
        return OpenFileName(filter, index, initialDir);
    }
    bool ChooseColor(QColor &color) override
    {
        if (colors.empty()) {
            ++unexpected;
            return false;
        }
        const QColor answer = colors.front();
        colors.pop_front();
        if (!answer.isValid())
            return false;
        color = answer;
        return true;
    }
    QString SaveFileName(const QString &filter, const QString &initialDir,
                         const QString &proposedName) override
    {
        saveRequests.push_back({filter, initialDir, proposedName});
        if (saveNames.empty()) {
            ++unexpected;
            return {};
        }
        QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }
    bool InputQuery(const QString &, const QString &prompt, QString &value) override
    {
        inputPrompts.push_back(prompt);
        inputValues.push_back(value);
        if (inputs.empty()) {
            ++unexpected;
            return false;
        }
        const QString answer = inputs.front();
        inputs.pop_front();
        if (answer.isNull())
            return false;
        value = answer;
        return true;
    }
    IUiServices *previous_;
    bool CloseTabsQuestion(QWidget *, bool &doNotShowAgain) override
    {
        ++closeTabsAsked;
        if (closeTabsAnswers.empty()) {
            ++unexpected;
            return false;
        }
        const auto [ok, ticked] = closeTabsAnswers.front();
        closeTabsAnswers.pop_front();
        doNotShowAgain = ticked;
        return ok;
    }
    bool OpenUrl(const QUrl &url) override
    {
        openedUrls.push_back(url);
        return !desktopRefuses;
    }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        startedPrograms.push_back(QStringList{program} + arguments);
        return !desktopRefuses;
    }
    bool PrintDialog(QPrinter &printer, int pageCount) override
    {
        printPageCounts.push_back(pageCount);
        if (printAnswers.empty()) {
            ++unexpected;
            return false;
        }
        const TPrintAnswer answer = printAnswers.front();
        printAnswers.pop_front();
        if (!answer.accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.pdfFile);
        printer.setPrintRange(answer.from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
        printer.setFromTo(answer.from, answer.to);
        printer.setCopyCount(answer.copies);
        printer.setCollateCopies(answer.collate);
        printer.setPageOrder(answer.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        return true;
    }
    QString LastMessage() const { return messages.empty() ? QString() : messages.back().text; }
};
