/*
 * Runs script steps against a modal session and keeps the first failure. Play runs for the
 * session's current dialog. It takes steps in order from the shared position next_, so a dialog
 * opened by a step goes on from where its parent stopped, and the parent continues after it ends.
 * PerformStep turns one step into a session call or a property check, and returns an error text
 * that is empty on success.
 */
#include "dialog/ScriptPlayer.h"

namespace kestrow::host {

const char* ScriptStepWord(ScriptStep::Kind kind)
{
    switch (kind) {
    case ScriptStep::Kind::Type: return "type";
    case ScriptStep::Kind::Click: return "click";
    case ScriptStep::Kind::Choose: return "choose";
    case ScriptStep::Kind::ModifierDown: return "modifier down";
    case ScriptStep::Kind::ModifierUp: return "modifier up";
    case ScriptStep::Kind::Render: return "render";
    case ScriptStep::Kind::Expect: return "expect";
    }
    return "step";
}

ScriptPlayer::ScriptPlayer(std::string source, std::vector<ScriptStep> steps, Renderer renderer)
    : source_(std::move(source)), steps_(std::move(steps)), renderer_(std::move(renderer))
{
}

void ScriptPlayer::Play(ModalSession& session)
{
    Dialog& dialog = session.Current();
    // The loop runs until the dialog ends; a step such as a click on its OK button ends it.
    while (!dialog.Ended()) {
        // Once a failure is recorded, each dialog that is still open ends with ScriptFailed the
        // next time its loop runs, so outer dialogs close after an inner one returns.
        if (!failure_.empty()) {
            session.End(0, DialogEnding::ScriptFailed);
            break;
        }
        // When the steps are used up, the dialog's name is recorded for RanOutIn and the dialog is
        // closed with result 0.
        if (next_ == steps_.size()) {
            ranOutIn_.push_back(dialog.Name());
            session.End(0, DialogEnding::ScriptRanOut);
            break;
        }
        // Steps are never added while playing, so the reference stays good
        // through a nested dialog that plays the following steps.
        const ScriptStep& step = steps_[next_++];
        const std::string error = PerformStep(step, session, renderer_);
        // Only the first failure is kept, for example one set by a nested dialog during this same
        // step.
        if (!error.empty() && failure_.empty()) {
            std::string where = source_ + ":" + std::to_string(step.line) + ": " + ScriptStepWord(step.kind);
            if (!step.item.empty()) where += " " + step.item;
            failure_ = where + ": " + error;
        }
    }
}

std::string PerformStep(const ScriptStep& step, ModalSession& session, const ScriptPlayer::Renderer& renderer)
{
    switch (step.kind) {
    case ScriptStep::Kind::Type: return session.Type(step.itemId, step.text).error;
    case ScriptStep::Kind::Click: return session.Click(step.itemId).error;
    case ScriptStep::Kind::Choose:
        // Chooses by position when index is 0 or more, and by the entry's text when it is -1.
        return (step.index >= 0 ? session.Choose(step.itemId, step.index) : session.Choose(step.itemId, step.text)).error;
    case ScriptStep::Kind::ModifierDown: return session.Modifier(true).error;
    case ScriptStep::Kind::ModifierUp: return session.Modifier(false).error;
    case ScriptStep::Kind::Render:
        // Without a renderer, a render step fails instead of being skipped.
        if (!renderer) return "this build of kestrow cannot draw dialogs";
        return renderer(session.Current(), step.text);
    case ScriptStep::Kind::Expect: {
        const DialogItem* item = session.Item(step.itemId);
        if (!item) return "the dialog \"" + session.Current().Name() + "\" has no item " + std::to_string(step.itemId);
        // A match gives empty text, which counts as success.
        if (ItemPropertyIs(*item, step.property, step.text)) return "";
        return "item " + std::to_string(step.itemId) + " " + ItemPropertyName(step.property) + " is \"" +
               ItemPropertyText(*item, step.property) + "\", expected \"" + step.text + "\"";
    }
    }
    // Reached only for a kind outside the enumeration.
    return "unknown step";
}

}  // namespace kestrow::host
