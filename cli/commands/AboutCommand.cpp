// kestrow about: the plug-in's About box, opened the way the editor's About
// menu opens it, optionally driven by a dialog script and drawn.
#include "Commands.h"
#include "DialogRun.h"
#include "ReportJson.h"
#include "ReportText.h"
#include "RunSupport.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace kestrow::cli {
namespace {

struct AboutArguments {
    RunOptions run;
    DialogOptions dialog;
};

int RunAbout(const AboutArguments& arguments)
{
    // The DialogRun is installed before Run, and Finish reads the report after it.
    DialogRun dialog(arguments.dialog);
    host::Editor editor;
    PrepareEditor(editor, arguments.run);
    host::RunRequest request;
    // Only the caller and selector are set. The request carries no descriptor and keeps its
    // default play option.
    request.caller = "SP Interface";
    request.selector = "About";
    dialog.Install(editor);
    const host::RunReport report = editor.Run(request);
    // Finish writes its messages to stderr before any output goes to stdout.
    const int dialogStatus = dialog.Finish(editor, report, "", std::cerr);

    if (arguments.run.json) {
        nlohmann::ordered_json json = ReportToJson(report);
        dialog.AddToJson(report, json);
        std::cout << json.dump() << "\n";
    } else {
        PrintModuleLine(report.module, std::cout);
        PrintReport(report, std::cout);
        dialog.Print(report, std::cout);
    }
    // The larger of the two statuses wins, so a failed dialog fails the command even when the
    // About call itself succeeded.
    return std::max(RunExitStatus(report, "", std::cerr), dialogStatus);
}

}  // namespace

void AddAboutCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<AboutArguments>();
    command.add_flag("--json", arguments->run.json, "Print the report as JSON");
    AddModuleOption(command, arguments->run.module);
    AddDialogOptions(command, arguments->dialog);
    // The arguments live in a shared_ptr so they outlive this function: CLI11 fills them while
    // parsing, and the callback reads them later. exitStatus must outlive the parse too.
    command.callback([arguments, &exitStatus] { exitStatus = RunAbout(*arguments); });
}

}  // namespace kestrow::cli
