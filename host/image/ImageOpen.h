// Opening an image file as a document's pixels: only its header is read
// here; the pixels are decoded once, when the document is saved.
#pragma once

#include <vips/vips8>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrow::host {

struct OpenOptions {
    std::optional<double> ppi;             // overrides the file's resolution
    uint64_t maxPixels = 1000000000;       // width x height above this is refused
    // The pixels will be read once, top to bottom (one save, no fill that
    // looks back into the image): they are decoded as they stream instead
    // of into memory (or a temporary file) first. An image that must be
    // turned to its orientation is still read whole.
    bool readOnce = false;
};

struct OpenedImage {
    vips::VImage image;  // oriented as the user sees it (EXIF orientation applied)
    double ppi;          // from the file; 72 when it states none
    std::string format;  // "png", "jpeg", "tiff", "webp", "gif" or "heif"
};

// Reads the header of a PNG, JPEG, TIFF, WebP, GIF or HEIF file of 8 or 16
// bits a channel with 1 to 5 bands. Throws ImageError (BadInput) for a file
// that is missing, not such an image, wider or higher than the editor's
// canvas limit or with more than maxPixels pixels.
OpenedImage OpenImage(const std::string& path, const OpenOptions& options);

// Decodes the whole file; empty when it decodes, else libvips's reason.
// For telling a corrupt input from a failed write after the fact.
std::string DecodeProblem(const std::string& path);

}  // namespace kestrow::host
