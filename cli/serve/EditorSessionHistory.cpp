// The session's history and actions: undo, redo and going to a state of the
// History panel, and the last step recorded, as the Actions panel shows it.
#include "serve/EditorSession.h"

#include "ReportJson.h"
#include "serve/StepWords.h"

namespace kestrow::serve {

nlohmann::json EditorSession::StepHistory(const nlohmann::json& request)
{
    host::Document* document = editor_.TargetDocument();
    if (!document) return Refusal(409, "no image is open");
    const std::string op = request.value("op", "");
    if (op == "undo" || op == "redo") {
        const bool undo = op == "undo";
        if (!(undo ? document->UndoState() : document->RedoState()))
            return Refusal(409, std::string("nothing to ") + op + " in " + document->Title());
    } else {
        // "states": how many of the document's states to keep applied, from
        // 0 (the image as opened) to all of them, undone ones included.
        const nlohmann::json states = request.value("states", nlohmann::json());
        const size_t all = document->History().size() + document->Undone().size();
        if (!states.is_number_unsigned() || states.get<size_t>() > all)
            return Refusal(400, "\"states\" must be a number of history states from 0 to " + std::to_string(all));
        const size_t wanted = states.get<size_t>();
        while (document->History().size() > wanted) document->UndoState();
        while (document->History().size() < wanted) document->RedoState();
    }
    // The pixels brought back were made with an earlier fill; changes to come
    // use the fill set last.
    images_.KeepFill(editor_);
    return DocumentInfo();
}

nlohmann::json EditorSession::LastStepInfo() const
{
    if (!lastStep_) return nullptr;
    const resources::EventTerminology* terms = terms_.Get() ? &terms_.Get()->Terminology() : nullptr;
    return {
        {"name", terms && !terms->event.name.empty() ? terms->event.name : std::string("Kestrow")},
        {"words", StepWords(*lastStep_, terms)},
        {"items", nlohmann::json::parse(cli::DescriptorToJson(*lastStep_).dump())},
    };
}

}  // namespace kestrow::serve
