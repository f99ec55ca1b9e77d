/*
 * Holds the set-up and outcome rules shared by the subcommands that run the plug-in. Options land
 * in RunOptions. DefaultModulePath, CheckedModulePath and PrepareEditor resolve an empty --module
 * to a module found near the executable and turn any failure into a UsageError. After a run,
 * RunFailures turns the report's events and result into one line per failure, and RunExitStatus
 * prints them and picks the status.
 */
#include "RunSupport.h"

#include "model/FourCodeText.h"
#include "model/StatusCodes.h"
#include "platform/Module.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace kestrow::cli {
namespace {

// A candidate counts only when it can be opened for reading, not merely because its path exists.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    // A path with no slash or backslash lies in the current folder: "bin/kestrow" gives "bin", and
    // "kestrow" gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

void AddRunOptions(CLI::App& command, RunOptions& options)
{
    command.add_flag("--json", options.json, "Print the report as JSON");
    AddModuleOption(command, options.module);
    command.add_option("--play-option", options.playOption, "Play option of the run: 1 shows the dialog, 2 does not")
        ->capture_default_str();
    command.add_option("--modal-result", options.modalResult, "What a dialog ends with unless the plug-in ends it")
        ->capture_default_str();
}

void AddModuleOption(CLI::App& command, std::string& module, const char* use)
{
    command.add_option("--module", module, std::string("The plug-in module to ") + use + " (default: the one built with kestrow)")
        ->type_name("PATH");
}

std::string DefaultModulePath()
{
    const std::string file = std::string("Kestrow") + host::Module::FileSuffix();
    std::vector<std::string> candidates;
    const std::string executable = host::ExecutablePath();
    if (!executable.empty()) {
        const std::string folder = Folder(executable);
        candidates.push_back(folder + "/" + file);
        candidates.push_back(folder + "/../plugin/" + file);
    }
#ifdef KESTROW_BUILT_MODULE
    candidates.push_back(KESTROW_BUILT_MODULE);
#endif
    // Candidates are tried in order: beside the executable, then ../plugin/, then the built path.
    // The first that opens wins, and its "." and ".." parts are resolved lexically.
    for (const auto& candidate : candidates)
        if (Exists(candidate)) return std::filesystem::path(candidate).lexically_normal().string();
    throw UsageError("no plug-in module found next to the command; build the Kestrow target or pass --module PATH");
}

std::string CheckedModulePath(const std::string& option)
{
    std::string file, error;
    if (!host::Module::CheckFile(option.empty() ? DefaultModulePath() : option, file, error))
        throw UsageError("cannot load module " + error);
    return file;
}

void PrepareEditor(host::Editor& editor, const RunOptions& options)
{
    std::string error;
    if (!editor.LoadModule(options.module.empty() ? DefaultModulePath() : options.module, error))
        throw UsageError("cannot load module " + error);
    editor.dialogs().SetDefaultResult(options.modalResult);
}

std::vector<std::string> RunFailures(const host::RunReport& report)
{
    const auto refusal = [](const host::PlayedEvent& event) {
        return host::FourCodeText(event.event) + " refused: " + event.reason + " (" +
               host::status::StatusText(event.status) + ")";
    };
    // A command fails with the status of the event the editor refused: that
    // refusal is the one line that says why.
    const host::PlayedEvent* cause = nullptr;
    // The last refused event whose status equals the plug-in's result becomes the cause. For
    // example, events refused with -1 and -2 and a result of -2 make the second one the cause.
    for (const auto& event : report.events)
        if (event.status != 0 && event.status == report.result) cause = &event;

    std::vector<std::string> failures;
    for (const auto& event : report.events) {
        // The cause is skipped here so that it is said once, in the closing line below.
        if (event.status == 0 || &event == cause) continue;
        failures.push_back(refusal(event) + (report.result == 0 ? ", yet the plug-in returned 0" : ""));
    }
    // Cancellation outranks a cause. When a refused event carries the cancelled status itself,
    // only the cancelled line speaks for it.
    if (report.result == kPlugStatusCancelled)
        failures.push_back("cancelled (the plug-in returned " + std::to_string(report.result) + ")");
    else if (cause)
        failures.push_back("the command failed: " + refusal(*cause));
    else if (report.result != 0)
        failures.push_back("the plug-in returned " + std::to_string(report.result));
    return failures;
}

int RunExitStatus(const host::RunReport& report, const std::string& context, std::ostream& err)
{
    const std::vector<std::string> failures = RunFailures(report);
    for (const std::string& failure : failures) err << "kestrow: " << context << failure << "\n";
    return failures.empty() ? 0 : 1;
}

}  // namespace kestrow::cli
