// Writes the built copy of the manual: its source with the keyboard-shortcuts
// table of the command table in place, so the two can never disagree.
// Usage: tarvel-manual SOURCE TARGET

#include "app/HelpManual.h"
#include "base/AtomicFile.h"
#include "base/FileBytes.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarvel-manual SOURCE TARGET\n");
        return 2;
    }
    std::string source, error;
    if (!tarvel::ReadFileBytes(argv[1], source, error)) {
        std::fprintf(stderr, "tarvel-manual: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    QString manual;
    if (!ManualWithShortcuts(QString::fromStdString(source), manual)) {
        std::fprintf(stderr, "tarvel-manual: %s has no \"%s\"\n", argv[1], qPrintable(ManualShortcutsMark));
        return 1;
    }
    if (!tarvel::WriteFileBytes(argv[2], manual.toStdString(), error)) {
        std::fprintf(stderr, "tarvel-manual: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
