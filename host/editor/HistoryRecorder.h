// Groups the canvas changes played inside a suspended history step into one
// history state of its document; a change played outside one is its own
// state. An event that leaves the size as it was is no change. A step whose
// command failed is undone: its changes are taken back and leave no state.
#pragma once

#include "editor/Document.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kestrow::host {

class HistoryRecorder {
public:
    static constexpr const char* kSingleEventName = "Canvas Size";

    // False when a step is already open; the nested step's changes then join it.
    bool Begin(Document& document, std::string name);
    // Adds the open step as one state when it holds any change.
    void End();
    // How many changes the open step holds so far (0 when none is open).
    size_t OpenChanges() const { return open_ ? open_->state.changes.size() : 0; }
    // Takes back, latest first, the open step's changes after the first
    // `kept`, restoring the document's size, where its image sits and its pixels.
    void Undo(size_t kept);
    void Record(Document& document, const CanvasChange& change);
    bool IsOpen() const { return open_.has_value(); }

private:
    struct OpenStep {
        Document* document;
        HistoryState state;
    };
    std::optional<OpenStep> open_;
};

}  // namespace kestrow::host
