/*
 * Collects the canvas changes of the one open step, or files each change at once as its own state.
 * End stores a non-empty step together with the pixels its document ends with.
 */
#include "editor/HistoryRecorder.h"

namespace kestrow::host {

bool HistoryRecorder::Begin(Document& document, std::string name)
{
    if (open_) return false;
    open_ = OpenStep{&document, HistoryState{std::move(name), {}}};
    return true;
}

void HistoryRecorder::End()
{
    if (!open_) return;
    if (!open_->state.changes.empty()) {
        open_->state.image = open_->document->Image();
        open_->document->AddHistoryState(std::move(open_->state));
    }
    open_.reset();
}

void HistoryRecorder::Undo(size_t kept)
{
    if (!open_) return;
    auto& changes = open_->state.changes;
    while (changes.size() > kept) {
        open_->document->TakeBack(changes.back());
        changes.pop_back();
    }
}

void HistoryRecorder::Record(Document& document, const CanvasChange& change)
{
    // A canvas size that keeps the size changes nothing and leaves no state.
    if (change.newWidth == change.oldWidth && change.newHeight == change.oldHeight) return;
    // A change to a document other than the open step's is stored as its own state instead of
    // joining the step.
    if (open_ && open_->document == &document) {
        open_->state.changes.push_back(change);
    } else {
        document.AddHistoryState(HistoryState{kSingleEventName, {change}, document.Image()});
    }
}

}  // namespace kestrow::host
