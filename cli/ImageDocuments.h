// Documents with pixels on the command line: opening an image file as the
// target document, changing its fill, and saving it. In a build without
// image support (KESTROW_IMAGES off) every one of these is refused with one
// line that says so.
#pragma once

#include "session/Editor.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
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
    // Each document is saved at most once (play, batch): its file is decoded
    // as it streams to the save, unless the fill needs to look back into it.
    bool readOnce = false;
};

// `options` for a command that saves each document at most once.
inline ImageOptions SavedOnce(ImageOptions options)
{
    options.readOnce = true;
    return options;
}

// --open, --save, --fill and --ppi (all but --open need --open) when
// `withFiles`; --quality, --overwrite and --max-pixels always. Returns the
// --open option, or null without files.
CLI::Option* AddImageOptions(CLI::App& command, ImageOptions& options, bool withFiles);

// --fill FILL, the fill of new canvas areas, read into `fill`.
CLI::Option* AddFillOption(CLI::App& command, std::string& fill);

// True when this build can open and save images.
bool ImagesBuilt();

// True when images can be saved under a name ending in ".extension" (png,
// jpg, jpeg, tif, tiff, webp; without regard to case); false in a build
// without images.
bool SavesExtension(const std::string& extension);

// How many threads libvips gives the pipeline of one image being saved (at
// least 1). Nothing in a build without images.
void SetPixelThreads(unsigned threads);

// A save taken from a document and run later, on any thread: 0, or one line
// on the stream it is given and 2 for a bad request or input, 1 for a failure.
using PendingSave = std::function<int(std::ostream& err)>;

class ImageDocuments {
public:
    explicit ImageDocuments(ImageOptions options) : options_(std::move(options)) {}

    // Opens `path` as the new target document with `fill` (empty: the
    // automatic fill). Throws UsageError, naming the file, for a bad one.
    void Open(host::Editor& editor, const std::string& path, const std::string& fill);
    // Throws UsageError for a fill that --fill would refuse.
    static void CheckFill(const std::string& fill);
    // Closes every document of the editor, forgetting the files they came from.
    void CloseAll(host::Editor& editor);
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
    // The same in two steps: takes the target document's pixels (a lazy
    // image, nothing computed yet) now, so that the editor may close the
    // document, and writes them when the result is called. Null, after one
    // line on `err` (status 2), when the document has no pixels.
    PendingSave PrepareSave(host::Editor& editor, const std::string& path, const std::string& context,
                            std::ostream& err) const;

private:
    ImageOptions options_;
    std::map<int32_t, std::string> sources_;  // the file each document was opened from, by id
    std::map<int32_t, std::string> fills_;    // the fill each document was given last, by id
};

}  // namespace kestrow::cli
