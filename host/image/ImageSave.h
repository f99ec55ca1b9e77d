// Saving a document's pixels the way careful tools write files: to a
// temporary file beside the target, renamed into place when complete, so a
// failed save leaves nothing behind and never a half-written file.
#pragma once

#include <vips/vips8>

#include <optional>
#include <string>

namespace kestrow::host {

struct SaveOptions {
    double ppi = 72;                 // the resolution the file states
    std::optional<int> quality;      // 1..100, for JPEG and WebP
    bool overwrite = false;          // replace an existing file (atomically)
};

// The saver for a file name's extension: "png", "jpeg", "tiff" or "webp";
// empty for any other.
std::string SaveFormatOf(const std::string& path);

// Writes `image` to `path` in the format of its extension, with its ICC
// profile, EXIF (orientation reset) and XMP. Throws ImageError: BadRequest for
// an unknown extension, an existing file without `overwrite`, or an image with
// an alpha band saved as JPEG; Failed when libvips or the file system fails
// (which includes an input that turns out to be corrupt).
void SaveImage(const vips::VImage& image, const std::string& path, const SaveOptions& options);

}  // namespace kestrow::host
