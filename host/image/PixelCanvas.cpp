#include "image/PixelCanvas.h"

#include "editor/Document.h"
#include "image/FillPixel.h"

#include <algorithm>

namespace kestrow::host {
namespace {

bool Contains(const PixelWindow& outer, const PixelWindow& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

CanvasFill Resolve(CanvasFill fill, const vips::VImage& image)
{
    if (fill.kind != CanvasFill::Kind::Automatic) return fill;
    CanvasFill resolved;
    resolved.kind = image.has_alpha() ? CanvasFill::Kind::Transparent : CanvasFill::Kind::Colour;
    return resolved;
}

bool Intersects(const PixelWindow& a, const PixelWindow& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelWindow Union(const PixelWindow& a, const PixelWindow& b)
{
    const int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return PixelWindow{x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// The window over `stage` as an image of its own: one embed, or the stage
// itself when the window is the whole of it.
vips::VImage Render(vips::VImage stage, const PixelWindow& window, const CanvasFill& fill)
{
    const PixelWindow bounds{0, 0, stage.width(), stage.height()};
    if (window == bounds) return stage;
    // A window wholly in the margin (libvips embeds only over the image):
    // the margin around both, then the window cut out of it.
    if (!Intersects(bounds, window)) {
        const PixelWindow around = Union(bounds, window);
        return Render(stage, around, fill).extract_area(window.x - around.x, window.y - around.y, window.width,
                                                        window.height);
    }
    const bool margin = !Contains(bounds, window);
    auto* options = vips::VImage::option();
    switch (fill.kind) {
    case CanvasFill::Kind::Edge: options->set("extend", VIPS_EXTEND_COPY); break;
    case CanvasFill::Kind::Mirror: options->set("extend", VIPS_EXTEND_MIRROR); break;
    default:
        // A margin that lets the background show through needs an alpha band.
        if (margin && fill.SeeThrough() && !stage.has_alpha()) stage = stage.bandjoin_const({ChannelMax(stage)});
        options->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", FillPixel(fill, stage));
        break;
    }
    return stage.embed(-window.x, -window.y, window.width, window.height, options);
}

}  // namespace

PixelCanvas::PixelCanvas(vips::VImage image, CanvasFill fill)
    : stage_(image), window_{0, 0, image.width(), image.height()}, fill_(Resolve(fill, image)), embeds_(0)
{
}

PixelCanvas::PixelCanvas(vips::VImage stage, PixelWindow window, CanvasFill fill, int embeds)
    : stage_(std::move(stage)), window_(window), fill_(fill), embeds_(embeds)
{
}

std::shared_ptr<const DocumentImage> PixelCanvas::Resized(const CanvasChange& change) const
{
    // The old canvas's top-left lands at the change's offsets on the new one.
    const PixelWindow next{window_.x - change.offsetX, window_.y - change.offsetY, change.newWidth, change.newHeight};
    // The new window shows the same pixels whether it is drawn over the stage
    // or over the canvas drawn first when it lies inside the old window (a
    // crop); when the old window holds the whole stage and the fill repeats
    // nothing but the stage's own edge or a constant; and when the old window
    // is the stage itself. Otherwise the old canvas becomes the next stage.
    const bool folds = Contains(window_, next) || window_ == StageBounds() ||
                       (fill_.kind != CanvasFill::Kind::Mirror && Contains(window_, StageBounds()));
    if (folds) return std::shared_ptr<const PixelCanvas>(new PixelCanvas(stage_, next, fill_, embeds_));
    const PixelWindow onOld{-change.offsetX, -change.offsetY, change.newWidth, change.newHeight};
    return std::shared_ptr<const PixelCanvas>(new PixelCanvas(Pixels(), onOld, fill_, Embeds()));
}

std::shared_ptr<const PixelCanvas> PixelCanvas::WithFill(CanvasFill fill) const
{
    const vips::VImage pixels = Pixels();
    fill = Resolve(fill, pixels);
    return std::shared_ptr<const PixelCanvas>(
        new PixelCanvas(pixels, PixelWindow{0, 0, pixels.width(), pixels.height()}, fill, Embeds()));
}

vips::VImage PixelCanvas::Pixels() const { return Render(stage_, window_, fill_); }

int PixelCanvas::Embeds() const { return embeds_ + (window_ == StageBounds() ? 0 : 1); }

}  // namespace kestrow::host
