/*
 * Carries a dialog that is open on the worker's thread to the page over the worker's lines. Play
 * sends the dialog's first state, then reads requests and answers each through Perform until the
 * dialog ends. Perform accepts only "state" and "step" requests, performs a step as a dialog
 * script would, and answers with the innermost dialog's state. Once a read or write fails,
 * inputClosed_ stays set, and every later Play ends its dialog with 0 without reading.
 */
#include "serve/LiveDialog.h"

#include "DialogScript.h"
#include "serve/DialogStateJson.h"

#include "dialog/ScriptPlayer.h"

namespace kestrow::serve {
namespace {

nlohmann::json State(const host::Dialog& dialog) { return {{"open", true}, {"dialog", DialogStateJson(dialog)}}; }

}  // namespace

void LiveDialog::Play(host::ModalSession& session)
{
    host::Dialog& dialog = session.Current();
    // This write answers the request that opened the dialog; a failed write counts as closed
    // input.
    if (!inputClosed_ && !lines_.Write(Answer(State(dialog)))) inputClosed_ = true;
    while (!dialog.Ended()) {
        if (inputClosed_) {
            session.End(0);
            break;
        }
        const auto request = lines_.Read();
        // A null read means the input closed; the loop turns once more to end the dialog.
        if (!request) {
            inputClosed_ = true;
            continue;
        }
        const nlohmann::json answer = Perform(*request, session);
        // A step that closed this dialog is answered further out.
        if (dialog.Ended()) break;
        if (!lines_.Write(answer)) inputClosed_ = true;
    }
}

nlohmann::json LiveDialog::Perform(const nlohmann::json& request, host::ModalSession& session)
{
    host::Dialog& dialog = session.Current();
    const std::string op = request.is_object() ? request.value("op", "") : "";
    if (op == "state") return Answer(State(dialog));
    if (op != "step")
        return Refusal(409, "the dialog \"" + dialog.Name() + "\" is open: finish it with OK or Cancel first",
                       State(dialog));
    const nlohmann::json& words = request.contains("words") ? request["words"] : nlohmann::json();
    if (!words.is_array() || words.empty())
        return Refusal(400, "a step is a list of words, such as [\"type\", \"top\", \"20\"]", State(dialog));
    std::vector<std::string> texts;
    for (const auto& word : words) {
        if (!word.is_string()) return Refusal(400, "every word of a step must be a string", State(dialog));
        texts.push_back(word.get<std::string>());
    }
    host::ScriptStep step;
    const std::string error = cli::ReadDialogStep(texts, step);
    if (!error.empty()) return Refusal(400, error, State(dialog));
    // A page never names files on the server's disk.
    if (step.kind == host::ScriptStep::Kind::Render)
        return Refusal(400, "render steps are not taken from a page", State(dialog));
    // The same step a dialog script takes.
    const std::string failure = host::PerformStep(step, session, nullptr);
    // Current() is asked again because the step may have opened or closed an inner dialog.
    if (!failure.empty()) return Refusal(409, failure, State(session.Current()));
    return Answer(State(session.Current()));
}

}  // namespace kestrow::serve
