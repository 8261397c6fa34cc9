#include "app/ShellHost.h"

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
