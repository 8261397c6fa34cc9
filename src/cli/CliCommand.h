#pragma once
#include <string_view>

// Each subcommand of tarvel-cli registers itself from its own file, so adding
// one never touches the dispatcher.
struct CliCommand {
    std::string_view name;
    std::string_view usage;
    int (*run)(int argc, char **argv); // argv[0] is the subcommand name
};

bool registerCliCommand(const CliCommand &command);

#define TARVEL_CLI_COMMAND(ident, name, usage, fn) \
    static const bool ident##_registered = registerCliCommand(CliCommand{name, usage, fn})
