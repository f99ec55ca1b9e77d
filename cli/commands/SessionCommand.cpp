// kestrow session: the steps of a file run in one module lifetime, so the
// plug-in's state carries over from one run to the next.
#include "Commands.h"
#include "DialogRun.h"
#include "ItemChecks.h"
#include "ReportJson.h"
#include "ReportText.h"
#include "RunSupport.h"
#include "ScriptFile.h"
#include "SessionScript.h"

#include <iostream>
#include <memory>

namespace kestrow::cli {
namespace {

struct SessionArguments {
    RunOptions run;
    bool strict = false;
    std::string file;
};

host::RunRequest RequestFor(const SessionStep& step, const RunOptions& options)
{
    host::RunRequest request;
    request.playOption = options.playOption;
    if (step.kind == SessionStep::Kind::Call) {
        request.caller = step.caller;
        request.selector = step.selector;
    } else {
        request.descriptor = step.descriptor;
    }
    if (step.kind == SessionStep::Kind::Dialog) request.playOption = kPlayWithDialog;
    return request;
}

int RunSession(const SessionArguments& arguments)
{
    const std::string name = ScriptSourceName(arguments.file);
    const std::string text = ReadScriptFile(arguments.file);
    const ModuleTerms terms = ReadModuleTerms(arguments.run.module.empty() ? DefaultModulePath() : arguments.run.module);
    const SessionParse script = ParseSession(text, name, terms.Get());
    if (!script.error.empty()) throw UsageError(script.error);

    host::Editor editor;
    PrepareEditor(editor, arguments.run);
    ReportItemChecks(terms, script.itemsGiven, script.warnings, arguments.strict, std::cerr);
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    int exitStatus = 0;
    // Every run of a session is of the one module loaded here.
    if (!arguments.run.json) PrintModuleLine(editor.ModulePath(), std::cout);
    for (const auto& step : script.steps) {
        if (step.kind == SessionStep::Kind::Document) {
            editor.OpenDocument(step.document.width, step.document.height, step.document.resolution);
            continue;
        }
        if (!editor.TargetDocument()) editor.OpenDocument(1000, 500, 72.0);
        const std::string context = name + ":" + std::to_string(step.line) + ": ";
        // A dialog block plays its steps in this run's dialogs only.
        std::unique_ptr<DialogRun> dialog;
        if (step.kind == SessionStep::Kind::Dialog) {
            dialog = std::make_unique<DialogRun>(name, step.dialogSteps, "");
            dialog->Install(editor);
        }
        const host::RunReport report = editor.Run(RequestFor(step, arguments.run));
        if (dialog && dialog->Finish(editor, report, context, std::cerr) != 0) exitStatus = 1;
        if (arguments.run.json) {
            reports.push_back(ReportToJson(report));
            if (dialog) dialog->AddToJson(report, reports.back());
        } else {
            PrintReport(report, std::cout);
            if (dialog) dialog->Print(report, std::cout);
        }
        if (RunExitStatus(report, context, std::cerr) != 0) exitStatus = 1;
    }
    if (arguments.run.json) std::cout << reports.dump() << "\n";
    return exitStatus;
}

}  // namespace

void AddSessionCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<SessionArguments>();
    AddRunOptions(command, arguments->run);
    AddStrictOption(command, arguments->strict);
    command.add_option("file", arguments->file, "The session file, or - for standard input")->required();
    command.callback([arguments, &exitStatus] { exitStatus = RunSession(*arguments); });
}

}  // namespace kestrow::cli
