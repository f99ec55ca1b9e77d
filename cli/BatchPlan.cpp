/*
 * Turns PATH arguments into a list of input files and the output path of each. PlanBatch collects
 * Found entries, walking folders with Walker. It builds FileKey keys for inputs and outputs to
 * refuse one file named twice, two inputs with one output, and an input saved over itself. Only
 * after those checks does it drop walked images that another input would produce.
 * LeftoverTemporaries then scans the output folders for temporary files whose target name is a
 * planned output.
 */
#include "BatchPlan.h"

#include "Escaping.h"
#include "ImageDocuments.h"
#include "RunSupport.h"
#include "files/TemporaryName.h"
#include "files/Extension.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace kestrow::cli {
namespace {

namespace fs = std::filesystem;

// A path in a message: whole, on one line, in single quotes.
std::string Shown(const std::string& path) { return "'" + OneLine(path) + "'"; }

using files::LowerExtension;

// One PATH argument's files: the folder or file it names, and where its
// files' paths start from for --out.
struct Found {
    // Grows from the PATH argument, so messages show paths the way the user typed them.
    std::string input;     // the path as the user will see it
    // Relative to the PATH argument; OutputOf places it under --out.
    std::string relative;  // the path under DIR with --out
};

// Walks folders depth first. It skips the --out folder, symbolic links to folders, and the names
// of temporary files.
class Walker {
public:
    explicit Walker(std::optional<fs::path> skip) : skip_(std::move(skip)) {}

    void Walk(const fs::path& folder, const std::string& shown, const std::string& relative, std::vector<Found>& found)
    {
        // A single error code serves the whole loop: iteration stops at the first error, which is
        // then thrown.
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        if (error) throw UsageError("cannot read the folder " + Shown(shown) + ": " + error.message());
        // Sorting by file name string gives byte order regardless of the order the file system
        // lists entries in.
        std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
            return a.path().filename().string() < b.path().filename().string();
        });
        for (const auto& entry : entries) {
            const std::string name = entry.path().filename().string();
            // Shown "photos" or "photos/" with name "a.png" both give "photos/a.png".
            const std::string entryShown = shown + (shown.empty() || shown.back() == '/' ? "" : "/") + name;
            // relative starts empty at a PATH argument, so an entry one level down is "a.png" and
            // two levels down is "sub/a.png".
            const std::string entryRelative = relative.empty() ? name : relative + "/" + name;
            std::string target;
            // IsTemporaryName fills `target`, which is not needed here.
            if (files::IsTemporaryName(name, target)) continue;
            // is_directory follows links, so the is_symlink test is what keeps a link to a folder
            // from being walked.
            if (entry.is_directory(error) && !entry.is_symlink(error)) {
                // equivalent compares the actual folders, so --out is skipped even when it is
                // reached under another name.
                if (skip_ && fs::equivalent(entry.path(), *skip_, error)) continue;
                Walk(entry.path(), entryShown, entryRelative, found);
            } else if (entry.is_regular_file(error) && IsImageName(name)) {
                found.push_back({entryShown, entryRelative});
            }
        }
    }

private:
    std::optional<fs::path> skip_;  // the --out folder, when it exists
};

// A key that is the same for two names of one file: the absolute, normal
// path with its existing part's links resolved.
std::string FileKey(const std::string& path)
{
    std::error_code error;
    // weakly_canonical resolves links in the part that exists and normalizes the rest, so outputs
    // not yet written still get comparable keys. For example, "./x/../a.png" and "a.png" give one
    // key.
    fs::path key = fs::weakly_canonical(fs::absolute(path), error);
    if (error) key = fs::absolute(path).lexically_normal();
    return key.string();
}

std::string OutputOf(const Found& found, const BatchPlanOptions& options)
{
    // With --suffix, the output goes beside the shown input. For example, "photos/a.jpg" with
    // suffix "-small" and format "webp" gives "photos/a-small.webp".
    if (options.suffix) {
        const fs::path input(found.input);
        const std::string name = OutputName(input.filename().string(), options.format, *options.suffix);
        return input.has_parent_path() ? (input.parent_path() / name).string() : name;
    }
    // Under --out the input's relative folders are kept. For example, out "done", relative
    // "sub/a.png" and format "jpg" give "done/sub/a.jpg"; a file given directly has no parent and
    // lands in "done" itself.
    const fs::path relative(found.relative);
    const std::string name = OutputName(relative.filename().string(), options.format, "");
    fs::path output = fs::path(options.out) / relative.parent_path() / name;
    return output.lexically_normal().string();
}

}  // namespace

bool IsImageName(const std::string& name)
{
    static const std::set<std::string> extensions = {"png", "jpg", "jpeg", "tif", "tiff", "webp", "gif", "heif", "heic"};
    // The lookup uses the LowerExtension result, and the set holds only lower-case names.
    return extensions.count(LowerExtension(name)) > 0;
}

std::string OutputName(const std::string& name, const std::string& format, const std::string& suffix)
{
    // stem drops only the last extension, so "a.tar.png" has the stem "a.tar".
    const fs::path path(name);
    const std::string stem = path.stem().string();
    std::string extension = path.extension().string();
    // A given format wins. Otherwise the input's extension is kept if SavesExtension accepts it,
    // and any other input gets ".png".
    if (!format.empty())
        extension = "." + format;
    else if (!SavesExtension(LowerExtension(name)))
        extension = ".png";
    return stem + suffix + extension;
}

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& paths, const BatchPlanOptions& options)
{
    std::optional<fs::path> outFolder;
    std::error_code error;
    // Walker can skip the --out folder only when it already exists as a folder.
    if (!options.out.empty() && fs::is_directory(options.out, error)) outFolder = fs::path(options.out);

    std::vector<Found> found;
    std::vector<bool> walked;  // found by walking a folder, not named directly
    Walker walker(outFolder);
    for (const std::string& path : paths) {
        // status follows links. An error is reported the same way as a missing path.
        const fs::file_status status = fs::status(path, error);
        if (error || status.type() == fs::file_type::not_found) {
            throw UsageError(Shown(path) + ": no such file or folder");
        }
        if (fs::is_directory(status)) {
            walker.Walk(path, path, "", found);
        } else if (fs::is_regular_file(status)) {
            if (!IsImageName(path))
                throw UsageError(Shown(path) + " is not an image by its name (png, jpg, jpeg, tif, tiff, webp, gif, heif, "
                                              "heic)");
            // A file given directly has its bare name as relative, so with --out it goes straight
            // into DIR.
            found.push_back({path, fs::path(path).filename().string()});
        } else {
            throw UsageError(Shown(path) + " is neither a file nor a folder");
        }
        // Keeps walked parallel to found. For example, "a.png" followed by "dir" holding two
        // images gives {false, true, true}.
        walked.resize(found.size(), fs::is_directory(status));
    }

    std::vector<BatchFile> files;
    std::vector<std::string> inputKeys, outputKeys;
    std::map<std::string, size_t> byInput;
    for (const Found& file : found) {
        // Two names of one file give one key, for example "a.png" and "./a.png".
        const std::string key = FileKey(file.input);
        if (const auto twice = byInput.find(key); twice != byInput.end())
            throw UsageError(Shown(files[twice->second].input) + " and " + Shown(file.input) +
                             " are the same file, given twice");
        // files, inputKeys and outputKeys stay index-aligned; byInput maps a key to that index.
        byInput[key] = files.size();
        files.push_back({file.input, OutputOf(file, options)});
        inputKeys.push_back(key);
        outputKeys.push_back(FileKey(files.back().output));
    }

    std::map<std::string, size_t> byOutput;
    for (size_t i = 0; i < files.size(); ++i) {
        // emplace fails when an earlier input already has this output key, and the message names
        // that earlier input.
        const auto [other, added] = byOutput.emplace(outputKeys[i], i);
        if (!added)
            throw UsageError(Shown(files[other->second].input) + " and " + Shown(files[i].input) +
                             " would both be saved as " + Shown(files[i].output));
        // Equal keys mean the output would replace its own input, which is allowed only with
        // overwrite.
        if (outputKeys[i] == inputKeys[i] && !options.overwrite)
            throw UsageError(Shown(files[i].input) + " would be saved over itself; pass --overwrite to replace inputs");
    }

    // An earlier run's output beside its input is not read again as an input.
    std::vector<BatchFile> kept;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto producer = byOutput.find(inputKeys[i]);
        // Drops a walked input that another input produces. With suffix "-small", a folder holding
        // a.png and a-small.png keeps only a.png. A file named directly, or one saved over itself,
        // is kept.
        if (walked[i] && producer != byOutput.end() && producer->second != i) continue;
        kept.push_back(files[i]);
    }
    return kept;
}

std::vector<std::string> LeftoverTemporaries(const std::vector<BatchFile>& files)
{
    // Output names grouped by their folder, with "." for a bare name.
    std::map<fs::path, std::set<std::string>> names;  // the outputs' names by folder
    for (const BatchFile& file : files) {
        const fs::path output(file.output);
        names[output.has_parent_path() ? output.parent_path() : fs::path(".")].insert(output.filename().string());
    }
    std::vector<std::string> leftovers;
    for (const auto& [folder, outputs] : names) {
        std::error_code error;
        // A folder that cannot be read just yields no leftovers.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string target;
            const std::string name = it->path().filename().string();
            // target is the name the temporary was written for; only temporaries for planned
            // outputs count.
            if (files::IsTemporaryName(name, target) && outputs.count(target) && it->is_regular_file(error))
                leftovers.push_back(it->path().string());
        }
    }
    // Sorted so the list comes out in the same order on every run.
    std::sort(leftovers.begin(), leftovers.end());
    return leftovers;
}

}  // namespace kestrow::cli
