// An open document of the simulated editor: its canvas size in pixels, its
// resolution, where the image it was opened with now sits on the canvas, its
// pixels when it was opened from a file, and its history states.
#pragma once

#include "editor/DocumentImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrow::host {

constexpr int32_t kMinCanvasPixels = 1;
constexpr int32_t kMaxCanvasPixels = 300000;
// Resolutions the editor takes, in pixels per inch: beyond them a document's
// measure in points is no longer a sensible (or even a finite) number.
constexpr double kMinResolution = 0.01;
constexpr double kMaxResolution = 1000000;

// One canvas-size change: the old and new size and where the old image's
// top-left corner landed on the new canvas.
struct CanvasChange {
    int32_t oldWidth, oldHeight;
    int32_t newWidth, newHeight;
    int32_t offsetX, offsetY;
};

struct HistoryState {
    std::string name;
    std::vector<CanvasChange> changes;
    std::shared_ptr<const DocumentImage> image{};  // the pixels the state ended with; none without pixels
};

class Document {
public:
    // Throws std::invalid_argument for a size outside 1..300000 pixels or a
    // resolution outside kMinResolution..kMaxResolution (NaN included).
    // `image`, when given, holds the document's pixels (width x height).
    Document(int32_t id, int32_t width, int32_t height, double resolution,
             std::shared_ptr<const DocumentImage> image = nullptr);

    int32_t Id() const { return id_; }
    std::string Title() const;
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    double Resolution() const { return resolution_; }
    // Top-left of the image the document was opened with, on today's canvas.
    int32_t ImageX() const { return imageX_; }
    int32_t ImageY() const { return imageY_; }
    const std::vector<HistoryState>& History() const { return history_; }
    // The pixels as they are now; null for a document made without any.
    const std::shared_ptr<const DocumentImage>& Image() const { return image_; }
    // Replaces the pixels (same size), e.g. by the same image with another fill.
    void SetImage(std::shared_ptr<const DocumentImage> image) { image_ = std::move(image); }

    void Apply(const CanvasChange& change);
    // Takes back `change`, the latest one applied and not yet taken back: the
    // size and the image's place as they were, and the very pixels from before.
    void TakeBack(const CanvasChange& change);
    // A new state drops the states undone before it, as editors do.
    void AddHistoryState(HistoryState state);

    // Takes back the latest history state: the size, the image's place and
    // the pixels as they were before it. False when there is none.
    bool UndoState();
    // Puts back the state taken back last, with the very pixels it ended
    // with. False when there is none.
    bool RedoState();
    // The states taken back that RedoState can put back, the next one last.
    const std::vector<HistoryState>& Undone() const { return undone_; }

private:
    int32_t id_;
    int32_t width_;
    int32_t height_;
    double resolution_;
    int32_t imageX_ = 0;
    int32_t imageY_ = 0;
    std::shared_ptr<const DocumentImage> image_;
    std::vector<std::shared_ptr<const DocumentImage>> imagesBefore_;  // one per change applied, for TakeBack
    std::vector<HistoryState> history_;
    std::vector<HistoryState> undone_;
};

}  // namespace kestrow::host
