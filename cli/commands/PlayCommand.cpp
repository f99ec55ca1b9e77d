// kestrow play: one "Do It" run of the plug-in on one document.
#include "ActionFile.h"
#include "Commands.h"
#include "DialogRun.h"
#include "ImageDocuments.h"
#include "ItemChecks.h"
#include "editor/DocumentSize.h"
#include "ItemParser.h"
#include "ReportJson.h"
#include "ReportText.h"
#include "RunSupport.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::cli {
namespace {

struct PlayArguments {
    RunOptions run;
    // The document used when --open is not given.
    std::string document = "1000x500@72";
    bool empty = false;
    bool strict = false;
    std::vector<std::string> items;
    DialogOptions dialog;
    ImageOptions image;
    ActionOptions action;
};

// The descriptor handed in, from the --action file or the ITEMs, and what
// checking its items against the module's terminology found.
struct PlayDescriptor {
    std::optional<host::Descriptor> descriptor;
    ModuleTerms terms;
    std::vector<std::string> warnings;
    bool itemsGiven = false;
};

PlayDescriptor DescriptorToPlay(const PlayArguments& arguments, const std::string& module)
{
    const ActionOptions& action = arguments.action;
    // The descriptor comes from one source only: either --action, or the ITEMs together with
    // --empty.
    if (action.actionGiven && !arguments.items.empty())
        throw UsageError("ITEMs and --action together: the descriptor comes from one or the other");
    if (action.actionGiven && arguments.empty) throw UsageError("--empty and --action together: give one");
    PlayDescriptor play;
    if (action.actionGiven) {
        play.descriptor = ReadActionFile(action.action);
        // From an action file, items count as given only when the file holds any, and only then is
        // terminology read.
        play.itemsGiven = play.descriptor->Count() > 0;
        if (play.itemsGiven) play.terms = ReadModuleTerms(module);
        // When no terminology is available, Get yields null and the action's items go unchecked.
        if (play.terms.Get()) play.warnings = CheckActionItems(*play.descriptor, *play.terms.Get(), action.action);
        return play;
    }
    play.itemsGiven = !arguments.items.empty();
    if (play.itemsGiven) play.terms = ReadModuleTerms(module);
    // The terms are null when no ITEMs were given. --empty chooses between an empty descriptor and
    // none.
    DescriptorParse parse = BuildDescriptor(arguments.items, arguments.empty, play.terms.Get());
    if (!parse.error.empty()) throw UsageError(parse.error);
    play.descriptor = std::move(parse.descriptor);
    play.warnings = std::move(parse.warnings);
    return play;
}

int RunPlay(const PlayArguments& arguments)
{
    // The --doc string, default included, is parsed before anything runs, so a bad size is a usage
    // error even with --open.
    const host::DocumentSizeParse document = host::ParseDocumentSize(arguments.document);
    if (!document.size) throw UsageError(document.error);
    CheckActionOptions(arguments.action);
    // Without --module, terminology is read from DefaultModulePath.
    const std::string module = arguments.run.module.empty() ? DefaultModulePath() : arguments.run.module;
    PlayDescriptor play = DescriptorToPlay(arguments, module);
    // Without a script the dialog would only open and be cancelled: there
    // would be nothing worth drawing.
    if (!arguments.dialog.render.empty() && arguments.dialog.script.empty())
        throw UsageError("--render draws the dialog of a scripted run: give --dialog SCRIPT too");
    // A dialog script asks for the interactive run.
    std::unique_ptr<DialogRun> dialog;
    // When a DialogRun exists, the play option below is forced to kPlayWithDialog, whatever --play
    // says.
    if (arguments.dialog.Wanted()) dialog = std::make_unique<DialogRun>(arguments.dialog);

    ImageDocuments images(SavedOnce(arguments.image));
    // The --save target is checked before the plug-in runs.
    if (!arguments.image.save.empty()) images.CheckOutput(arguments.image.save);

    host::Editor editor;
    PrepareEditor(editor, arguments.run);
    ReportItemChecks(play.terms, play.itemsGiven, play.warnings, arguments.strict, std::cerr);
    if (!arguments.image.open.empty())
        images.Open(editor, arguments.image.open, arguments.image.fill);
    else
        editor.OpenDocument(document.size->width, document.size->height, document.size->resolution);
    host::RunRequest request;
    // Without a dialog, the play option comes from the run options.
    request.playOption = dialog ? kPlayWithDialog : arguments.run.playOption;
    request.descriptor = std::move(play.descriptor);
    if (dialog) dialog->Install(editor);
    const host::RunReport report = editor.Run(request);
    const int dialogStatus = dialog ? dialog->Finish(editor, report, "", std::cerr) : 0;

    if (arguments.run.json) {
        nlohmann::ordered_json json = ReportToJson(report);
        if (dialog) dialog->AddToJson(report, json);
        std::cout << json.dump() << "\n";
    } else {
        PrintModuleLine(report.module, std::cout);
        PrintReport(report, std::cout);
        if (dialog) dialog->Print(report, std::cout);
    }
    // Flushed so the report on stdout goes out before the record and save messages on stderr.
    std::cout.flush();
    const int runStatus = std::max(RunExitStatus(report, "", std::cerr), dialogStatus);
    // The run is recorded whether or not it succeeded, and before any save.
    if (arguments.action.recordGiven) RecordRun(report, arguments.action.record, "", std::cerr);
    // The pixels are computed here, once, and only for a run that succeeded.
    if (arguments.image.save.empty()) return runStatus;
    if (runStatus != 0) {
        std::cerr << "kestrow: " << arguments.image.save << " not saved: the run failed\n";
        return runStatus;
    }
    // After a successful run, Save's status becomes the exit status.
    return images.Save(editor, arguments.image.save, "", std::cerr);
}

}  // namespace

void AddPlayCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<PlayArguments>();
    AddRunOptions(command, arguments->run);
    CLI::Option* document =
        command.add_option("--doc", arguments->document, "The document: WIDTHxHEIGHT[@PPI]")->capture_default_str();
    // The option that AddImageOptions returns cannot be given together with --doc.
    AddImageOptions(command, arguments->image, true)->excludes(document);
    AddDialogOptions(command, arguments->dialog);
    AddActionOptions(command, arguments->action);
    command.add_flag("--empty", arguments->empty, "Hand the plug-in an empty descriptor instead of none");
    AddStrictOption(command, arguments->strict);
    command.add_option("items", arguments->items, "Descriptor items: KEY=NUMBER, KEY=int:N, KEY=TYPE:VALUE, "
                                                  "KEY=unit:UNIT:NUMBER, KEY=text:TEXT; KEY and an enumeration's "
                                                  "VALUE may be the module's terminology names (top=20 units=mm)");
    // The arguments are shared so the callback can read them after this function returns.
    command.callback([arguments, &exitStatus] { exitStatus = RunPlay(*arguments); });
}

}  // namespace kestrow::cli
