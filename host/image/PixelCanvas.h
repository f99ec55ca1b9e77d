// A document's pixels as one lazy libvips pipeline: the image it was opened
// with and the canvas window over it. Canvas changes move and resize the
// window; only when a window cannot be folded into the one before (a canvas
// grown again after a crop, a mirror of a mirror) does the pipeline gain a
// stage. Nothing is computed until someone reads Pixels().
#pragma once

#include "editor/DocumentImage.h"
#include "editor/CanvasFill.h"

#include <vips/vips8>

#include <memory>

namespace kestrow::host {

// A rectangle in the pixel coordinates of a stage's image.
struct PixelWindow {
    int32_t x, y, width, height;
    bool operator==(const PixelWindow& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

class PixelCanvas : public DocumentImage {
public:
    // An automatic fill becomes transparent for an image with alpha, white otherwise.
    PixelCanvas(vips::VImage image, CanvasFill fill);

    std::shared_ptr<const DocumentImage> Resized(const CanvasChange& change) const override;
    // The same pixels; later canvas changes fill with `fill`.
    std::shared_ptr<const PixelCanvas> WithFill(CanvasFill fill) const;

    // The canvas as an image (lazy: building it computes no pixel).
    vips::VImage Pixels() const;
    const CanvasFill& Fill() const { return fill_; }
    int32_t Width() const { return window_.width; }
    int32_t Height() const { return window_.height; }
    // How many embeds the pipeline of Pixels() holds.
    int Embeds() const;

private:
    PixelCanvas(vips::VImage stage, PixelWindow window, CanvasFill fill, int embeds);
    PixelWindow StageBounds() const { return PixelWindow{0, 0, stage_.width(), stage_.height()}; }

    vips::VImage stage_;  // the image the window lies over
    PixelWindow window_;  // the canvas, in the stage's coordinates
    CanvasFill fill_;     // never Automatic
    int embeds_;          // embeds already in stage_
};

}  // namespace kestrow::host
