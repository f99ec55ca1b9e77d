// Documents with pixels on the command line: opening an image file as the
// target document, changing its fill, and saving it. In a build without
// image support (KESTROW_IMAGES off) every one of these is refused with one
// line that says so.
#pragma once

#include "session/Editor.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace kestrow::cli {

struct ImageOptions {
    std::string open;                 // play: the image file to open
    std::string save;                 // play: where to save the document after the run
    std::string fill;                 // play: the fill of new canvas areas
    std::optional<double> ppi;        // overrides the file's resolution
    std::optional<int> quality;       // JPEG and WebP quality, 1..100
    bool overwrite = false;           // an existing output (or the input) may be replaced
    uint64_t maxPixels = 1000000000;  // larger images are refused from their header
};

// --open, --save, --fill and --ppi (all but --open need --open) when
// `withFiles`; --quality, --overwrite and --max-pixels always. Returns the
// --open option, or null without files.
CLI::Option* AddImageOptions(CLI::App& command, ImageOptions& options, bool withFiles);

// True when this build can open and save images.
bool ImagesBuilt();

class ImageDocuments {
public:
    explicit ImageDocuments(ImageOptions options) : options_(std::move(options)) {}

    // Opens `path` as the new target document with `fill` (empty: the
    // automatic fill). Throws UsageError, naming the file, for a bad one.
    void Open(host::Editor& editor, const std::string& path, const std::string& fill);
    // Changes the target document's fill for the canvas changes to come.
    // Throws UsageError for a bad fill or a target without pixels.
    void SetFill(host::Editor& editor, const std::string& fill);
    // After an undo or a redo, which bring back pixels made with an earlier
    // fill: the target's changes to come use the fill set last again.
    void KeepFill(host::Editor& editor);
    // Refuses early (UsageError) an output that cannot be saved as asked:
    // an unknown extension, or an existing file without --overwrite.
    void CheckOutput(const std::string& path) const;
    // Saves the target document's pixels to `path`: 0, or one line on `err`
    // (after `context`) and 2 for a bad request or input, 1 for a failure.
    int Save(host::Editor& editor, const std::string& path, const std::string& context, std::ostream& err);

private:
    ImageOptions options_;
    std::map<int32_t, std::string> sources_;  // the file each document was opened from, by id
    std::map<int32_t, std::string> fills_;    // the fill each document was given last, by id
};

}  // namespace kestrow::cli
