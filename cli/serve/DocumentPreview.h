// A look at a document's pixels for the page: scaled down to fit a box,
// never the full-resolution image, computed from its lazy pipeline.
#pragma once

#include "image/PixelCanvas.h"

#include <string>

namespace kestrow::serve {

// The smallest and largest box side a preview may ask for, in pixels.
constexpr int kMinPreviewBox = 16;
constexpr int kMaxPreviewBox = 4096;

// A preview's encoded bytes and their MIME type.
struct PreviewImage {
    std::string bytes;
    std::string type;
};

// The canvas as PNG ("png") or JPEG ("jpeg"), in sRGB, no larger than box x
// box (never enlarged); "auto" is JPEG for pixels without alpha and PNG for
// pixels with: a photo's JPEG preview is a tenth of the PNG's bytes and
// made in half the time, while transparency still shows. A JPEG preview of
// pixels with alpha is shown over white. Throws vips::VError when libvips
// fails, as it does for a truncated or corrupt image file.
PreviewImage PreviewBytes(const host::PixelCanvas& canvas, int box, const std::string& format);

// The same for the image file a document was opened from, while no canvas
// change has touched it: libvips then decodes the file already shrunk
// (a JPEG at an eighth of its size), which is much faster for large photos.
PreviewImage PreviewBytesOfFile(const std::string& path, int box, const std::string& format);

}  // namespace kestrow::serve
