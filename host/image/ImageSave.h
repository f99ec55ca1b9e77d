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

// The image as a file of `format` holds it: JPEG and WebP keep 8 bits a
// channel, so a 16-bit image is brought down to the high byte of each value
// (v >> 8, 65535 to 255), as editors do when saving such a file; its colour
// space stays what it was (16-bit RGB becomes sRGB, 16-bit grey grey).
// Any other image or format: the image as it is.
vips::VImage InFormatDepth(const vips::VImage& image, const std::string& format);

// Writes `image` to `path` in the format of its extension and at its depth
// (InFormatDepth), with its ICC
// profile, EXIF (orientation reset) and XMP. Throws ImageError: BadRequest for
// an unknown extension, an existing file without `overwrite`, or an image with
// an alpha band saved as JPEG; Failed when libvips or the file system fails
// (which includes an input that turns out to be corrupt).
void SaveImage(const vips::VImage& image, const std::string& path, const SaveOptions& options);

}  // namespace kestrow::host
