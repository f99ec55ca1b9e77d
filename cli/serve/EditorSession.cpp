/*
 * Holds one editor, its opened images and the last recorded step, and answers JSON requests by
 * their op. Answer dispatches each request and turns exceptions into HTTP-style refusals. Open
 * remembers each document's source file, which Preview decodes straight from disk while the
 * document has no history. Run plays the module, optionally through a live dialog fed by the
 * worker's lines. A successful Run keeps its recorded step for replay and for action requests.
 */
#include "serve/EditorSession.h"

#include "ReportJson.h"
#include "RunSupport.h"
#include "ItemParser.h"
#include "serve/Base64.h"
#include "serve/DocumentPreview.h"
#include "serve/LiveDialog.h"

#include "image/ImageOpen.h"
#include "image/PixelCanvas.h"


namespace kestrow::serve {
namespace {

cli::ImageOptions OptionsWith(uint64_t maxPixels)
{
    cli::ImageOptions options;
    options.maxPixels = maxPixels;
    return options;
}

// The strings of a request's "items", or a reason they are not strings.
bool ReadItems(const nlohmann::json& request, std::vector<std::string>& items, std::string& error)
{
    // A request without items is no error: it runs with an empty item list.
    if (!request.contains("items")) return true;
    const nlohmann::json& list = request["items"];
    if (!list.is_array()) {
        error = "\"items\" must be a list of texts such as \"top=20\"";
        return false;
    }
    for (const auto& item : list) {
        if (!item.is_string()) {
            error = "\"items\" must be a list of texts such as \"top=20\"";
            return false;
        }
        items.push_back(item.get<std::string>());
    }
    return true;
}

}  // namespace

EditorSession::EditorSession(const std::string& modulePath, uint64_t maxPixels)
    : module_(modulePath), images_(OptionsWith(maxPixels))
{
    // The editor is prepared as the command line prepares it for this module. The module's terms
    // are read once here, and BuildDescriptor later uses them to parse item texts.
    cli::RunOptions options;
    options.module = modulePath;
    cli::PrepareEditor(editor_, options);
    terms_ = cli::ReadModuleTerms(modulePath);
}

nlohmann::json EditorSession::Answer(const nlohmann::json& request, WorkerLines& lines, bool& inputClosed)
{
    // A request that is not an object or has no op falls through to the unknown-request refusal
    // with an empty name.
    const std::string op = request.is_object() ? request.value("op", "") : "";
    try {
        if (op == "open") return Open(request);
        if (op == "document") return DocumentInfo();
        if (op == "preview") return Preview(request);
        if (op == "run") return Run(request, lines, inputClosed);
        if (op == "undo" || op == "redo" || op == "history") return StepHistory(request);
        if (op == "save") return Save(request);
        if (op == "download") return Download(request);
        if (op == "action") {
            if (!lastStep_) return Refusal(409, "no step has been recorded in this session yet");
            return kestrow::serve::Answer(LastStepInfo());
        }
        // These ops are meaningful only while a dialog runs inside Run; outside it they get 409.
        if (op == "step" || op == "state") return Refusal(409, "no dialog is open");
    } catch (const cli::UsageError& error) {
        // A usage error is the request's own fault: 400.
        return Refusal(400, error.what());
    } catch (const vips::VError& error) {
        // Reading pixels fails for a file that is truncated or corrupt: the
        // input's fault, said in one line.
        std::string reason = error.what();
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        // Trailing newlines are dropped and inner ones turned to ';' so the reason fits on one
        // line.
        for (char& c : reason)
            if (c == '\n') c = ';';
        return Refusal(422, "the image is truncated or corrupt: " + reason);
    } catch (const std::exception& error) {
        // Any other failure is the server's: 500.
        return Refusal(500, error.what());
    }
    return Refusal(400, "unknown request \"" + op + "\"");
}

nlohmann::json EditorSession::Open(const nlohmann::json& request)
{
    if (!request.contains("path") || !request["path"].is_string()) return Refusal(400, "no image path given");
    const std::string path = request["path"].get<std::string>();
    // An upload is checked whole, once: it is small enough, and a page that
    // uploads a broken file hears so at once.
    if (request.value("whole", false)) {
        // Only a request marked whole is decoded up front. Other paths are just opened, and a
        // broken image surfaces later as a VError, answered with 422.
        const std::string problem = host::DecodeProblem(path);
        if (!problem.empty()) throw cli::UsageError("the upload is not an image the editor can read: " + problem);
    }
    images_.Open(editor_, path, "");
    // Keyed by the newly opened document's id; name is the page's own name for the file, empty
    // when not given.
    files_[editor_.TargetDocument()->Id()] = {path, request.value("name", std::string())};
    return DocumentInfo();
}

nlohmann::json EditorSession::DocumentInfo()
{
    const host::Document* document = editor_.TargetDocument();
    if (!document) return Refusal(409, "no image is open");
    nlohmann::json history = nlohmann::json::array();
    for (const host::HistoryState& state : document->History()) history.push_back(state.name);
    // The states undo took back, in the order redo puts them back.
    nlohmann::json undone = nlohmann::json::array();
    // Undone is walked backwards, because its last entry is the first one redo restores.
    for (auto state = document->Undone().rbegin(); state != document->Undone().rend(); ++state)
        undone.push_back(state->name);
    const auto file = files_.find(document->Id());
    return kestrow::serve::Answer({
        {"title", document->Title()},
        {"name", file != files_.end() ? file->second.name : std::string()},
        {"width", document->Width()},
        {"height", document->Height()},
        {"ppi", document->Resolution()},
        {"history", std::move(history)},
        {"undone", std::move(undone)},
        {"action", LastStepInfo()},
    });
}

nlohmann::json EditorSession::Preview(const nlohmann::json& request)
{
    const host::Document* document = editor_.TargetDocument();
    // Only a pixel canvas can be previewed; any other image kind counts as no image.
    const auto* canvas = document ? dynamic_cast<const host::PixelCanvas*>(document->Image().get()) : nullptr;
    if (!canvas) return Refusal(409, "no image is open");
    // The box defaults to 1024 and is checked before any pixels are read.
    const int box = request.value("box", 1024);
    if (box < kMinPreviewBox || box > kMaxPreviewBox)
        return Refusal(400, "the preview box must be " + std::to_string(kMinPreviewBox) + " to " +
                                std::to_string(kMaxPreviewBox) + " pixels");
    const std::string format = request.value("format", "png");
    if (format != "png" && format != "jpeg" && format != "auto")
        return Refusal(400, "the preview format must be png, jpeg or auto");
    const auto file = files_.find(document->Id());
    // With empty history the canvas still matches the opened file, so the preview is decoded
    // shrunk from disk; once any step applies, it comes from the canvas pipeline.
    const bool untouched = document->History().empty() && file != files_.end();
    const PreviewImage preview =
        untouched ? PreviewBytesOfFile(file->second.path, box, format) : PreviewBytes(*canvas, box, format);
    return kestrow::serve::Answer({
        {"type", preview.type},
        {"base64", Base64Encode(preview.bytes)},
    });
}

nlohmann::json EditorSession::Run(const nlohmann::json& request, WorkerLines& lines, bool& inputClosed)
{
    // The About box, as the editor's Help menu opens it, needs no image.
    const bool about = request.value("about", false);
    if (!about && !editor_.TargetDocument()) return Refusal(409, "no image is open");
    std::vector<std::string> items;
    std::string error;
    if (!ReadItems(request, items, error)) return Refusal(400, error);
    cli::DescriptorParse parse = cli::BuildDescriptor(items, false, terms_.Get());
    if (!parse.error.empty()) return Refusal(400, parse.error);
    // Replay runs the recorded step in place of the items, which are still parsed and checked
    // first.
    const bool replay = request.value("replay", false);
    if (replay && !lastStep_) return Refusal(409, "no step has been recorded in this session yet");
    const bool withDialog = about || request.value("dialog", false);

    host::RunRequest run;
    // The About box sets only caller and selector: no descriptor and no play option.
    if (about) {
        run.caller = "SP Interface";
        run.selector = "About";
    } else {
        run.playOption = withDialog ? kPlayWithDialog : kPlayWithoutDialog;
        run.descriptor = replay ? *lastStep_ : std::move(parse.descriptor);
    }
    LiveDialog live(lines);
    // live exists only for this call, so the script is cleared right after the run, before live
    // goes out of scope.
    if (withDialog) editor_.dialogs().SetScript([&live](host::ModalSession& session) { live.Play(session); });
    const host::RunReport report = editor_.Run(run);
    editor_.dialogs().SetScript(nullptr);
    // Tells the caller whether the page's input ended while the dialog ran.
    inputClosed = live.InputClosed();

    const std::vector<std::string> failures = cli::RunFailures(report);
    // The Actions panel keeps the last step a successful command recorded.
    if (!about && failures.empty() && report.recorded && report.recorded->Count() > 0) lastStep_ = *report.recorded;
    // DocumentInfo's answer carries its data under "body", read back below, and becomes null when
    // it has none, as for the About box with no image open.
    nlohmann::json document = DocumentInfo();
    // "open" is false because a finished run leaves no dialog open; dump and parse copy the report
    // into a plain nlohmann::json.
    return kestrow::serve::Answer({
        {"open", false},
        {"succeeded", failures.empty()},
        {"failures", failures},
        {"warnings", parse.warnings},
        {"report", nlohmann::json::parse(cli::ReportToJson(report).dump())},
        {"document", document.value("body", nlohmann::json())},
    });
}

}  // namespace kestrow::serve
