#pragma once
// F1 in a document: the language's help entry, with the keyword, handed to
// the desktop's viewer or to the help program it names.

#include <QString>

#include <string>

// Does nothing for an empty help entry; failures are shown as messages.
void RunKeywordHelp(const std::string &helpEntry, const QString &keyword);
