// kestrow help [SUBCOMMAND]: the same as kestrow --help, or SUBCOMMAND --help.
#include "Commands.h"
#include "Escaping.h"
#include "NearestName.h"
#include "RunSupport.h"

#include <iostream>
#include <memory>

namespace kestrow::cli {
namespace {

void PrintHelp(const CLI::App& app, const std::string& topic)
{
    // app.help() would describe the subcommand chosen, which is this one.
    if (topic.empty()) {
        // Builds the root app's help through its formatter in Normal mode, as kestrow --help
        // prints it.
        std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        return;
    }
    std::vector<std::string> names;
    // Names are gathered during the search, so when nothing matches, names holds every subcommand
    // for the suggestion.
    for (const Command& command : Commands()) {
        if (command.name == topic) {
            std::cout << app.get_subcommand(topic)->help(app.get_name());
            return;
        }
        names.push_back(command.name);
    }
    const std::string nearest = DidYouMean(topic, names);
    // DidYouMean's result is used when it is not empty; when it is empty, every subcommand name is
    // listed instead.
    throw UsageError("no subcommand is named " + Echo(topic) + (nearest.empty() ? "; expected " + NameList(names) : nearest));
}

}  // namespace

void AddHelpCommand(CLI::App& command, int& exitStatus)
{
    auto topic = std::make_shared<std::string>();
    command.add_option("subcommand", *topic, "The subcommand to describe (none: all of them)");
    // command is captured by reference, and get_parent gives the root app, whose formatter and
    // subcommands PrintHelp needs.
    command.callback([&command, topic, &exitStatus] {
        PrintHelp(*command.get_parent(), *topic);
        exitStatus = 0;
    });
}

}  // namespace kestrow::cli
