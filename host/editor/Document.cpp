/*
 * Implements a document's canvas state and its undo history. Apply and TakeBack move the size and
 * the image's place by one change, and a history state groups changes that UndoState takes back in
 * reverse and RedoState applies again in order. While there are pixels, an applied change that
 * alters the size pushes the previous pixels onto imagesBefore_, and TakeBack pops them.
 */
#include "editor/Document.h"

#include <cmath>
#include <stdexcept>

namespace kestrow::host {
namespace {
bool ValidSize(int32_t pixels) { return pixels >= kMinCanvasPixels && pixels <= kMaxCanvasPixels; }
}  // namespace

Document::Document(int32_t id, int32_t width, int32_t height, double resolution,
                   std::shared_ptr<const DocumentImage> image)
    : id_(id), width_(width), height_(height), resolution_(resolution), image_(std::move(image))
{
    if (!ValidSize(width) || !ValidSize(height))
        throw std::invalid_argument("document size must be 1 to 300000 pixels");
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(resolution >= kMinResolution && resolution <= kMaxResolution))
        throw std::invalid_argument("resolution must be 0.01 to 1000000 pixels per inch");
}

std::string Document::Title() const { return "Untitled-" + std::to_string(id_); }

void Document::Apply(const CanvasChange& change)
{
    width_ = change.newWidth;
    height_ = change.newHeight;
    // Offsets add up across changes: two changes with offsetX 10 and then -3 leave the original
    // image at x 7.
    imageX_ += change.offsetX;
    imageY_ += change.offsetY;
    // A change that keeps the size keeps every pixel (and is never taken back).
    if (image_ && (change.newWidth != change.oldWidth || change.newHeight != change.oldHeight)) {
        imagesBefore_.push_back(image_);
        image_ = image_->Resized(change);
    }
}

void Document::TakeBack(const CanvasChange& change)
{
    width_ = change.oldWidth;
    height_ = change.oldHeight;
    imageX_ -= change.offsetX;
    imageY_ -= change.offsetY;
    if (image_ && !imagesBefore_.empty()) {
        image_ = imagesBefore_.back();
        imagesBefore_.pop_back();
    }
}

void Document::AddHistoryState(HistoryState state)
{
    history_.push_back(std::move(state));
    undone_.clear();
}

bool Document::UndoState()
{
    if (history_.empty()) return false;
    HistoryState state = std::move(history_.back());
    history_.pop_back();
    // The changes go in reverse because each TakeBack pops the pixels that the latest Apply saved.
    for (auto change = state.changes.rbegin(); change != state.changes.rend(); ++change) TakeBack(*change);
    undone_.push_back(std::move(state));
    return true;
}

bool Document::RedoState()
{
    if (undone_.empty()) return false;
    HistoryState state = std::move(undone_.back());
    undone_.pop_back();
    for (const CanvasChange& change : state.changes) Apply(change);
    // The pixels the state ended with, not new ones made with today's fill.
    if (state.image) image_ = state.image;
    history_.push_back(std::move(state));
    return true;
}

}  // namespace kestrow::host
