/*
 * Default bodies of the two IShellHost members that need highlighter types, and the file-wide host
 * pointer that falls back to a do-nothing instance.
 */
#include "app/ShellHost.h"

#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterGeneral.h"

QString IShellHost::SaveFilter(tarvel::TCustomHighlighter *highlighter)
{
    // No highlighter, or an empty DefaultFilter, gives the All files filter.
    const std::string filter = highlighter ? highlighter->DefaultFilter() : std::string();
    return filter.empty() ? QStringLiteral("All files|*.*|") : QString::fromStdString(filter);
}

bool IShellHost::IsGeneralHighlighter(tarvel::TCustomHighlighter *highlighter)
{
    return dynamic_cast<tarvel::TGeneralHighlighter *>(highlighter) != nullptr;
}

namespace {
IShellHost idleHost;
IShellHost *current = nullptr;
} // namespace

IShellHost &ShellHost()
{
    return current ? *current : idleHost;
}

void SetShellHost(IShellHost *host)
{
    current = host;
}
