// kestrow session: the steps of a file run in one module lifetime, so the
// plug-in's state carries over from one run to the next.
#include "ActionFile.h"
#include "Commands.h"
#include "DialogRun.h"
#include "ImageDocuments.h"
#include "ItemChecks.h"
#include "ItemParser.h"
#include "ReportJson.h"
#include "ReportText.h"
#include "RunSupport.h"
#include "ScriptFile.h"
#include "SessionScript.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kestrow::cli {
namespace {

struct SessionArguments {
    RunOptions run;
    bool strict = false;
    std::string file;
    ImageOptions image;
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

// Reads the step's --action file as its descriptor; returns what the
// terminology says of its items, each starting with `context`.
std::vector<std::string> ReadStepAction(SessionStep& step, const std::string& context, const ModuleTerms& terms)
{
    try {
        step.descriptor = ReadActionFile(step.action);
    } catch (const UsageError& error) {
        throw UsageError(context + error.what());
    }
    std::vector<std::string> warnings;
    if (terms.Get())
        for (const std::string& warning : CheckActionItems(*step.descriptor, *terms.Get(), step.action))
            warnings.push_back(context + warning);
    return warnings;
}

std::string Context(const std::string& name, const SessionStep& step)
{
    return name + ":" + std::to_string(step.line) + ": ";
}

// Reads the --action files before anything runs, like ITEMs, except those
// an earlier step records: they hold that recording only when their step
// comes. Returns, per step, whether its file is left to be read then.
std::vector<bool> ReadActionFiles(SessionParse& script, const std::string& name, const ModuleTerms& terms)
{
    std::vector<bool> later(script.steps.size(), false);
    std::set<std::string> recorded;
    const auto normal = [](const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); };
    for (size_t i = 0; i < script.steps.size(); ++i) {
        SessionStep& step = script.steps[i];
        if (!step.action.empty() && recorded.count(normal(step.action)) > 0) {
            later[i] = true;
        } else if (!step.action.empty()) {
            const std::vector<std::string> warnings = ReadStepAction(step, Context(name, step), terms);
            script.warnings.insert(script.warnings.end(), warnings.begin(), warnings.end());
            if (step.descriptor->Count() > 0) script.itemsGiven = true;
        }
        if (!step.record.empty()) recorded.insert(normal(step.record));
    }
    return later;
}

// Takes back (undo) or puts back (redo) a history state of the target
// document, and says so on `out` unless the report is JSON. Nothing to take
// back or put back is a failed step: one line on `err` and 1; the session
// goes on.
int StepHistory(host::Editor& editor, SessionStep::Kind kind, const std::string& context, bool json)
{
    const bool undo = kind == SessionStep::Kind::Undo;
    const char* const name = undo ? "undo" : "redo";
    host::Document* document = editor.TargetDocument();
    if (!document) {
        std::cerr << "kestrow: " << context << "nothing to " << name << ": no document is open\n";
        return 1;
    }
    if (!(undo ? document->UndoState() : document->RedoState())) {
        std::cerr << "kestrow: " << context << "nothing to " << name << " in " << document->Title() << "\n";
        return 1;
    }
    if (json) return 0;
    const host::HistoryState& state = undo ? document->Undone().back() : document->History().back();
    std::cout << name << " \"" << state.name << "\"\n  document " << document->Width() << " x " << document->Height()
              << " pixels at " << FormatNumber(document->Resolution()) << " ppi\n";
    return 0;
}

int RunSession(const SessionArguments& arguments)
{
    const std::string name = ScriptSourceName(arguments.file);
    const std::string text = ReadScriptFile(arguments.file);
    const ModuleTerms terms = ReadModuleTerms(arguments.run.module.empty() ? DefaultModulePath() : arguments.run.module);
    SessionParse script = ParseSession(text, name, terms.Get());
    if (!script.error.empty()) throw UsageError(script.error);
    const std::vector<bool> readLater = ReadActionFiles(script, name, terms);

    host::Editor editor;
    PrepareEditor(editor, arguments.run);
    ReportItemChecks(terms, script.itemsGiven, script.warnings, arguments.strict, std::cerr);
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    int exitStatus = 0;
    ImageDocuments images(arguments.image);
    // Every run of a session is of the one module loaded here.
    if (!arguments.run.json) PrintModuleLine(editor.ModulePath(), std::cout);
    // Unchecked items are said once, up front or at the first step that has some.
    bool uncheckedSaid = script.itemsGiven;
    for (size_t i = 0; i < script.steps.size(); ++i) {
        SessionStep& step = script.steps[i];
        const std::string context = Context(name, step);
        if (readLater[i]) {
            // A file this session recorded: what is wrong with it ends the session here.
            try {
                const std::vector<std::string> warnings = ReadStepAction(step, context, terms);
                const bool itemsGiven = step.descriptor->Count() > 0 && !uncheckedSaid;
                ReportItemChecks(terms, itemsGiven, warnings, arguments.strict, std::cerr);
                uncheckedSaid = uncheckedSaid || itemsGiven;
            } catch (const UsageError& error) {
                std::cerr << "kestrow: " << error.what() << "\n";
                exitStatus = 2;
                break;
            }
        }
        if (step.kind == SessionStep::Kind::Document) {
            editor.OpenDocument(step.document.width, step.document.height, step.document.resolution);
            continue;
        }
        if (step.kind == SessionStep::Kind::Open || step.kind == SessionStep::Kind::Fill) {
            try {
                if (step.kind == SessionStep::Kind::Open) images.Open(editor, step.argument, "");
                else images.SetFill(editor, step.argument);
            } catch (const UsageError& error) {
                throw UsageError(context + error.what());
            }
            continue;
        }
        if (step.kind == SessionStep::Kind::Undo || step.kind == SessionStep::Kind::Redo) {
            exitStatus = std::max(exitStatus, StepHistory(editor, step.kind, context, arguments.run.json));
            images.KeepFill(editor);
            continue;
        }
        if (step.kind == SessionStep::Kind::Save) {
            exitStatus = std::max(exitStatus, images.Save(editor, step.argument, context, std::cerr));
            continue;
        }
        if (!editor.TargetDocument()) editor.OpenDocument(1000, 500, 72.0);
        // A dialog block plays its steps in this run's dialogs only.
        std::unique_ptr<DialogRun> dialog;
        if (step.kind == SessionStep::Kind::Dialog) {
            dialog = std::make_unique<DialogRun>(name, step.dialogSteps, "");
            dialog->Install(editor);
        }
        const host::RunReport report = editor.Run(RequestFor(step, arguments.run));
        if (dialog && dialog->Finish(editor, report, context, std::cerr) != 0) exitStatus = std::max(exitStatus, 1);
        if (arguments.run.json) {
            reports.push_back(ReportToJson(report));
            if (dialog) dialog->AddToJson(report, reports.back());
        } else {
            PrintReport(report, std::cout);
            if (dialog) dialog->Print(report, std::cout);
        }
        if (RunExitStatus(report, context, std::cerr) != 0) exitStatus = std::max(exitStatus, 1);
        if (!step.record.empty()) {
            try {
                RecordRun(report, step.record, context, std::cerr);
            } catch (const UsageError& error) {
                std::cerr << "kestrow: " << context << error.what() << "\n";
                exitStatus = 2;
            }
        }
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
    AddImageOptions(command, arguments->image, false);
    command.footer("Steps, one a line (# starts a comment; double quotes group words with blanks):\n"
                   "  document WxH[@PPI]      a new target document\n"
                   "  play [--empty | --action FILE] [--record FILE] [ITEM ...]\n"
                   "  dialog [...] ... end    a run with the dialog, played by the steps up to end\n"
                   "  call CALLER SELECTOR    any caller and selector\n"
                   "  open FILE               an image file as the new target document\n"
                   "  fill FILL               the target's fill for the changes to come\n"
                   "  save FILE               the target's pixels to a file\n"
                   "  undo                    take back the target's latest history state (size, place, pixels)\n"
                   "  redo                    put back the state undone last; a new command drops it\n"
                   "Nothing to undo or redo fails that step (exit status 1) and the session goes on.");
    command.callback([arguments, &exitStatus] { exitStatus = RunSession(*arguments); });
}

}  // namespace kestrow::cli
