// What the subcommands that run the plug-in share: their common options,
// finding and loading the module, and the exit status of a run.
#pragma once

#include "session/Editor.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrow::cli {

// A bad command line, file or module: one line on stderr and exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunOptions {
    std::string module;       // empty: the module built with the command
    bool json = false;
    int32_t playOption = kPlayWithoutDialog;
    int32_t modalResult = 0;  // what a dialog ends with unless the plug-in ends it
};

// Adds --json, --module, --play-option and --modal-result.
void AddRunOptions(CLI::App& command, RunOptions& options);

// Adds --module PATH: the plug-in module the command loads (`use` says
// what it does with it: "load", "read", "check").
void AddModuleOption(CLI::App& command, std::string& module, const char* use = "load");

// The module next to the command (same folder, or ../plugin/ in the build
// tree), else the one the build made; throws UsageError when none exists.
std::string DefaultModulePath();

// The module `option` names (the default when empty), checked as a file
// without loading it: its path from the root, or UsageError saying why not.
std::string CheckedModulePath(const std::string& option);

// Loads options.module (or the default) and applies the dialog result;
// throws UsageError when the module cannot be loaded.
void PrepareEditor(host::Editor& editor, const RunOptions& options);

// 0 when the plug-in returned 0 and every event was applied; otherwise 1,
// after one line on `err` per failure, each starting with `context`. A
// failure caused by a refused event is said once, by that refusal.
int RunExitStatus(const host::RunReport& report, const std::string& context, std::ostream& err);

// Why a run failed, a line each (without "kestrow: "); empty when it succeeded.
std::vector<std::string> RunFailures(const host::RunReport& report);

}  // namespace kestrow::cli
