// Which files a batch reads and where each result goes: the folders walked
// in a stable order, the output names made, and the mappings refused before
// anything is written (two inputs to one output, an input saved over itself).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrow::cli {

struct BatchPlanOptions {
    std::string out;                    // --out DIR; empty with --suffix
    std::optional<std::string> suffix;  // --suffix TEXT: beside the input, before the extension
    std::string format;                 // --format EXT (lower case); empty: the input's own
    bool overwrite = false;             // an input may be saved over itself
};

struct BatchFile {
    std::string input;   // as found: the PATH argument joined with the path under it
    std::string output;
};

// Whether a file is taken as an image when a folder is walked: by its
// extension, png, jpg, jpeg, tif, tiff, webp, gif, heif or heic, without
// regard to case.
bool IsImageName(const std::string& name);

// The output name of `name` (a file name or a path) in `format` (empty: its
// own format when images of it are written, else png), with `suffix`
// inserted before the extension.
std::string OutputName(const std::string& name, const std::string& format, const std::string& suffix);

// Every image file under `paths`, with its output. Folders are walked
// recursively, each folder's entries sorted by name (byte order); symbolic
// links to folders are not followed, the --out folder is not read, and
// neither are the temporary files saves write. A file given directly is
// taken when its name is an image's. In a folder, an image that is another
// input's output (an earlier run's result beside its input) is not read.
// Throws UsageError, with one line naming the path, for a PATH that does not
// exist or is neither a file nor a folder, a file given directly that is not
// an image by its name, two inputs that would have one output (naming both),
// or an input that would be saved over itself without `overwrite`.
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& paths, const BatchPlanOptions& options);

// The temporary files an interrupted save of one of `files`' outputs left
// in its folder (".kestrow-XXXXXX-NAME"), for removal before the batch.
std::vector<std::string> LeftoverTemporaries(const std::vector<BatchFile>& files);

}  // namespace kestrow::cli
