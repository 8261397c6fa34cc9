#include "cli/CliCommand.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

static std::vector<CliCommand> &commands()
{
    static std::vector<CliCommand> list;
    return list;
}

bool registerCliCommand(const CliCommand &command)
{
    commands().push_back(command);
    return true;
}

static int usage(FILE *out)
{
    std::fprintf(out, "usage: tarvel-cli COMMAND [ARGS...]\n");
    for (const CliCommand &c : commands())
        std::fprintf(out, "  %.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.usage.size()), c.usage.data());
    return out == stderr ? 2 : 0;
}

int main(int argc, char **argv)
{
    // Past a file-size limit a write then fails and is reported, instead of
    // the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2)
        return usage(stderr);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return usage(stdout);
    for (const CliCommand &c : commands())
        if (c.name == name)
            return c.run(argc - 1, argv + 1);
    std::fprintf(stderr, "tarvel-cli: unknown command '%s'\n", argv[1]);
    return usage(stderr);
}
