// The pixels behind a document, as the editor's canvas changes see them. A
// value never changes once made: a canvas change makes a new one, so every
// history state can keep the image it ended with. Images may be lazy, with
// nothing computed until someone reads their pixels.
#pragma once

#include <memory>

namespace kestrow::host {

struct CanvasChange;

class DocumentImage {
public:
    virtual ~DocumentImage() = default;
    // The image on the canvas after `change`: the old image at the change's
    // offsets, cropped where the canvas shrinks, the new area filled.
    virtual std::shared_ptr<const DocumentImage> Resized(const CanvasChange& change) const = 0;
};

}  // namespace kestrow::host
