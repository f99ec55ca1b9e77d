// kestrow: runs the Kestrow plug-in in the simulated image editor.
#include "Commands.h"
#include "Escaping.h"
#include "NearestName.h"
#include "RunSupport.h"

#include "validate/CaseExecutor.h"

#ifdef KESTROW_HAVE_SERVE
#include "serve/ServeWorker.h"
#endif

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace kestrow::cli;

std::vector<std::string> SubcommandNames()
{
    std::vector<std::string> names;
    for (const Command& command : Commands()) names.push_back(command.name);
    return names;
}

std::string SubcommandRequired()
{
    return "a subcommand is required: " + NameList(SubcommandNames()) + " (kestrow help describes them)";
}

// The first word that is no option must name a subcommand: one line that
// says which was meant instead of the parser's "A subcommand is required".
std::string SubcommandProblem(int argc, char** argv)
{
    const std::vector<std::string> names = SubcommandNames();
    if (argc < 2) return SubcommandRequired();
    const std::string word = argv[1];
    if (word == "-h" || word == "--help" || word == "--version") return "";
    if (!word.empty() && word[0] == '-')
        return "unknown option " + Echo(word) + "; a subcommand comes first: " + NameList(names) +
               " (kestrow help describes them)";
    for (const std::string& name : names)
        if (name == word) return "";
    const std::string nearest = DidYouMean(word, names);
    return "unknown subcommand " + Echo(word) + (nearest.empty() ? "; expected " + NameList(names) : nearest);
}

}  // namespace

int main(int argc, char** argv)
{
    // kestrow validate's cases may run in this program started again.
    if (const auto status = kestrow::validate::ServeAsWorkerIfAsked(argc, argv)) return *status;
#ifdef KESTROW_HAVE_SERVE
    // kestrow serve starts this program again for each browser session.
    if (argc >= 2 && std::string(argv[1]) == kestrow::serve::kWorkerArgument)
        return kestrow::serve::ServeWorkerMain(argc, argv);
#endif
    CLI::App app{"Runs the Kestrow plug-in in the simulated image editor", "kestrow"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "kestrow " KESTROW_VERSION);
    // Options start with dashes everywhere: an argument such as /tmp/a.txt is
    // a path on Windows too (subcommands take this from the app).
    app.allow_windows_style_options(false);
    int exitStatus = 0;
    for (const Command& command : Commands()) command.add(*app.add_subcommand(command.name, command.summary), exitStatus);

    const std::string problem = SubcommandProblem(argc, argv);
    if (!problem.empty()) {
        std::cerr << "kestrow: " << problem << "\n";
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);
        const bool noSubcommand = dynamic_cast<const CLI::RequiredError*>(&error) && app.get_subcommands().empty();
        std::cerr << "kestrow: " << (noSubcommand ? SubcommandRequired() : OneLine(error.what())) << "\n";
        return 2;
    } catch (const UsageError& error) {
        std::cerr << "kestrow: " << OneLine(error.what()) << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "kestrow: " << OneLine(error.what()) << "\n";
        return 1;
    }
    return exitStatus;
}
