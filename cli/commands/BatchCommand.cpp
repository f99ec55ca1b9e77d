// kestrow batch: one recorded action played on every image under some
// folders, in one module lifetime. The plug-in runs one image at a time on
// this thread, which only reads headers and builds each image's lazy
// pipeline; a pool of saver threads computes and writes the pixels.
#include "ActionFile.h"
#include "BatchPlan.h"
#include "BatchProgress.h"
#include "Commands.h"
#include "Escaping.h"
#include "ImageDocuments.h"
#include "InterruptWatch.h"
#include "ItemChecks.h"
#include "RunSupport.h"
#include "SaverPool.h"
#include "Terminal.h"
#include "model/AsciiCase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kestrow::cli {
namespace {

using Clock = std::chrono::steady_clock;

struct BatchArguments {
    std::string action;
    std::string out;
    std::string suffix;
    std::string format;
    std::string fill;
    std::string module;
    // hardware_concurrency may report 0, so max keeps the default at one job or more.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool json = false;
    std::vector<std::string> paths;
    ImageOptions image;
    // These are kept so that PlanOptions can count whether --out or --suffix was given, which an
    // empty string alone cannot show.
    CLI::Option* outOption = nullptr;
    CLI::Option* suffixOption = nullptr;
};

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

uint64_t FileBytes(const std::string& path)
{
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    // A size that cannot be read is reported as 0 bytes instead of failing the file.
    return error ? 0 : static_cast<uint64_t>(bytes);
}

enum class Existing { None, File, Other };

Existing WhatIsAt(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // status follows links, so a link to a regular file counts as a file.
    if (fs::is_regular_file(fs::status(path, error))) return Existing::File;
    // Anything else there, a dangling link included, is in the way.
    return fs::exists(fs::symlink_status(path, error)) ? Existing::Other : Existing::None;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

// The lines a step wrote for the command's error stream, as one reason:
// without their "kestrow: " and the input's name when they start with it.
std::string Reason(const std::string& lines, const std::string& input)
{
    std::string reason;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        // Strips the program prefix first, because the input name follows it. Example: 'kestrow:
        // a.png: cannot read' with input 'a.png' becomes 'cannot read'. 9 is the length of
        // 'kestrow: '.
        if (line.rfind("kestrow: ", 0) == 0) line.erase(0, 9);
        if (line.rfind(input + ": ", 0) == 0) line.erase(0, input.size() + 2);
        if (line.empty()) continue;
        reason += (reason.empty() ? "" : "; ") + line;
    }
    // A step that wrote nothing still gets a reason.
    return reason.empty() ? "failed" : reason;
}

BatchPlanOptions PlanOptions(const BatchArguments& arguments)
{
    const bool out = arguments.outOption->count() > 0, suffix = arguments.suffixOption->count() > 0;
    // excludes() already rejects both options at parse time; this check also catches the case
    // where neither was given.
    if (out == suffix) throw UsageError("give either --out DIR or --suffix TEXT: where the results go");
    if (out && arguments.out.empty()) throw UsageError("--out needs a folder");
    if (suffix && arguments.suffix.find('/') != std::string::npos)
        throw UsageError("--suffix " + Echo(arguments.suffix) + " holds a '/': it goes into a file name");
    BatchPlanOptions options;
    if (out) options.out = arguments.out;
    if (suffix) options.suffix = arguments.suffix;
    // The format is lowercased and one leading dot is dropped, so '.PNG' is read as 'png'. An
    // empty --format keeps each input's format.
    std::string format = host::AsciiLower(arguments.format);
    if (!format.empty() && format[0] == '.') format.erase(0, 1);
    if (!arguments.format.empty() && !SavesExtension(format))
        throw UsageError("unknown --format " + Echo(arguments.format) + "; expected png, jpg, jpeg, tif, tiff or webp");
    options.format = format;
    options.overwrite = arguments.image.overwrite;
    return options;
}

// Holds the state of one batch: the descriptor played on every file, the image documents, and the
// progress. Progress is recorded both from this thread and from the saver threads. pool_ is also
// reached through StopSaves from the interrupt watch, so poolMutex_ guards it.
class Batch {
public:
    Batch(const BatchArguments& arguments, std::string module, host::Descriptor descriptor, std::vector<BatchFile> files)
        : arguments_(arguments), module_(std::move(module)), descriptor_(std::move(descriptor)), files_(std::move(files)),
          images_(SavedOnce(arguments.image)),
          progress_(files_.size(), arguments.json, IsTerminal(stderr), std::cout, std::cerr)
    {
    }

    // Plays the action on every file; the exit status.
    int Run()
    {
        // Before any thread starts (libvips's too), so that all of them leave
        // the signals to the watch.
        InterruptWatch interrupts([this] { StopSaves(); });
        host::Editor editor;
        RunOptions run;
        run.module = module_;
        PrepareEditor(editor, run);
        // The saves run side by side; each image's pipeline gets one thread.
        SetPixelThreads(1);
        {
            SaverPool saver(arguments_.jobs, arguments_.jobs * 2);
            // The pool is published before the loop so a signal during Prepare can stop it. It is
            // cleared before the pool is destroyed, so StopSaves never reaches a dead pool.
            SetPool(&saver);
            for (const BatchFile& file : files_) {
                // Nobody follows the JSON lines any more (a server that
                // started the batch is gone): no more files without a report.
                if (progress_.OutputLost()) interrupts.OutputLost();
                // Checked before each file: after a signal no further files are prepared, and the
                // saves already submitted are left to the pool.
                if (interrupts.Signal() != 0) break;
                Prepare(editor, file, saver);
            }
            // Waits for the submitted saves to end, so all of their Record calls happen before
            // Finish.
            saver.Wait();
            SetPool(nullptr);
        }
        const int signal = interrupts.Signal();
        progress_.Finish(signal != 0);
        // Example: interrupted by SIGINT (2), the command exits 130 even if some files failed.
        if (signal != 0) return 128 + signal;
        // Skipped files do not count as failed.
        return progress_.Counts().failed > 0 ? 1 : 0;
    }

private:
    void SetPool(SaverPool* pool)
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        pool_ = pool;
    }

    // On the first signal: the saves not begun are dropped.
    void StopSaves()
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        if (pool_) pool_->Stop();
    }

    // Opens the file as the target document and plays the action on it; the
    // save of the result, or null with the reason in `result`.
    PendingSave RunPlugIn(host::Editor& editor, const BatchFile& file, FileResult& result)
    {
        try {
            // A UsageError from opening becomes this file's reason. Any other exception propagates
            // to Prepare.
            images_.Open(editor, file.input, arguments_.fill);
        } catch (const UsageError& error) {
            result.reason = Reason(error.what(), file.input);
            return nullptr;
        }
        const host::Document& document = *editor.TargetDocument();
        // before holds the document's pixel size and the input file's byte count.
        result.before = ImageFileSize{document.Width(), document.Height(), FileBytes(file.input)};

        host::RunRequest request;
        // Every file is played without a dialog, each with a copy of the same descriptor.
        request.playOption = kPlayWithoutDialog;
        request.descriptor = descriptor_;
        const host::RunReport report = editor.Run(request);
        // after holds the result's pixel size with 0 bytes until the saver reads back the written
        // file.
        if (report.document) result.after = ImageFileSize{report.document->width, report.document->height, 0};
        const std::vector<std::string> failures = RunFailures(report);
        if (!failures.empty()) {
            result.reason = Joined(failures);
            return nullptr;
        }
        std::ostringstream errors;
        PendingSave save = images_.PrepareSave(editor, file.output, "", errors);
        if (!save) result.reason = Reason(errors.str(), file.input);
        return save;
    }

    // Opens the file, runs the plug-in on it and hands its save to the pool;
    // records the file as skipped or failed when it goes no further.
    void Prepare(host::Editor& editor, const BatchFile& file, SaverPool& pool)
    {
        // The status starts as Failed. Only the saver sets Done, and only the skip path sets
        // Skipped.
        FileResult result{file.input, file.output, FileStatus::Failed, "", std::nullopt, std::nullopt, 0};
        const Clock::time_point start = Clock::now();
        // Records the file at once on this thread, with after cleared and the time elapsed so far.
        const auto fail = [&](const std::string& reason) {
            result.reason = reason;
            result.after.reset();  // nothing was written
            result.milliseconds = MillisecondsSince(start);
            progress_.Record(result);
        };
        // The output's place is checked before any work is done. Something there that is not a
        // regular file fails the file; an existing file is skipped unless --overwrite is given.
        const Existing existing = WhatIsAt(file.output);
        if (existing == Existing::Other) return fail("'" + OneLine(file.output) + "' is in the way: it is no file");
        if (existing == Existing::File && !arguments_.image.overwrite) {
            result.status = FileStatus::Skipped;
            result.reason = "the output exists";
            progress_.Record(result);
            return;
        }
        PendingSave save;
        try {
            save = RunPlugIn(editor, file, result);
        } catch (const std::exception& error) {  // a file no step expected: it alone fails
            // CloseAll runs on both the failing and the succeeding path, so the next file never
            // meets this file's documents.
            images_.CloseAll(editor);
            return fail(Reason(error.what(), file.input));
        }
        images_.CloseAll(editor);
        if (!save) return fail(result.reason);

        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(file.output).parent_path();
        // parent_path is empty for a bare file name, which needs no folder. With the error_code
        // overload, a failure lands in error instead of throwing.
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        if (error) return fail("cannot make the folder '" + folder.string() + "': " + error.message());

        // Runs on a saver thread. It holds the save and its own copy of result, so nothing of
        // Prepare's frame is used. status stays 1 when the save throws, so a throw fails the file
        // just like a nonzero return.
        pool.Submit([this, save = std::move(save), result, start]() mutable {
            std::ostringstream errors;
            int status = 1;
            try {
                status = save(errors);
            } catch (const std::exception& error) {
                errors << error.what();
            }
            result.milliseconds = MillisecondsSince(start);
            if (status == 0) {
                result.status = FileStatus::Done;
                // The byte count is read back from the file the save wrote.
                if (result.after) result.after->bytes = FileBytes(result.output);
            } else {
                result.reason = Reason(errors.str(), result.input);
                result.after.reset();
            }
            progress_.Record(result);
        });
    }

    // A reference: the BatchArguments must outlive the Batch.
    const BatchArguments& arguments_;
    std::string module_;
    host::Descriptor descriptor_;
    std::vector<BatchFile> files_;
    ImageDocuments images_;
    BatchProgress progress_;
    std::mutex poolMutex_;
    SaverPool* pool_ = nullptr;  // while the saves run
};

int RunBatch(const BatchArguments& arguments)
{
    if (!ImagesBuilt())
        throw UsageError("batch needs image support, which this build of kestrow was made without (KESTROW_IMAGES, "
                         "libvips)");
    // The command-line options, the fill and the action file are checked before the module path
    // and before any image is touched.
    const BatchPlanOptions planOptions = PlanOptions(arguments);
    ImageDocuments::CheckFill(arguments.fill);
    if (arguments.action.empty()) throw UsageError("--action needs a file name");
    host::Descriptor descriptor = ReadActionFile(arguments.action);
    const std::string module = CheckedModulePath(arguments.module);
    // Terminology is read only when the action holds items. Its warnings are reported with strict
    // off, so they never stop the batch.
    if (descriptor.Count() > 0) {
        const ModuleTerms terms = ReadModuleTerms(module);
        const std::vector<std::string> warnings =
            terms.Get() ? CheckActionItems(descriptor, *terms.Get(), arguments.action) : std::vector<std::string>{};
        ReportItemChecks(terms, true, warnings, false, std::cerr);
    }

    std::vector<BatchFile> files = PlanBatch(arguments.paths, planOptions);
    // What a batch killed before left beside its outputs; never taken for an output.
    for (const std::string& leftover : LeftoverTemporaries(files)) std::filesystem::remove(leftover);

    Batch batch(arguments, module, std::move(descriptor), std::move(files));
    return batch.Run();
}

}  // namespace

void AddBatchCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<BatchArguments>();
    command.add_option("--action", arguments->action, "The recorded action to play on every image (a --record file)")
        ->type_name("FILE")
        ->required();
    arguments->outOption =
        command.add_option("--out", arguments->out, "Save each result under DIR, at its path under the PATH it was "
                                                    "found in")
            ->type_name("DIR");
    arguments->suffixOption =
        command.add_option("--suffix", arguments->suffix, "Save each result beside its input, TEXT inserted before "
                                                          "the extension")
            ->type_name("TEXT");
    // CLI11 rejects --out and --suffix together while parsing; PlanOptions also rejects neither
    // being given.
    arguments->outOption->excludes(arguments->suffixOption);
    command.add_option("--jobs", arguments->jobs, "Images saved at a time (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Range(1u, 256u));
    command.add_option("--format", arguments->format, "Save every result as png, jpg, jpeg, tif, tiff or webp "
                                                      "(default: the input's format; png for GIF and HEIF)")
        ->type_name("EXT");
    AddFillOption(command, arguments->fill);
    AddImageOptions(command, arguments->image, false);
    command.add_flag("--json", arguments->json, "One JSON line per file on standard output, and the summary last");
    AddModuleOption(command, arguments->module);
    command.add_option("PATH", arguments->paths, "Image files, and folders to walk for them")
        ->type_name("")
        ->required();
    command.footer(
        "In folders, images are found by their extension (png, jpg, jpeg, tif, tiff, webp, gif, heif, heic; any case), "
        "walked in sorted order; other files are passed over silently, and so are the --out folder and an earlier "
        "run's outputs beside their inputs. A file named as an image that is not one fails. Outputs that exist are "
        "skipped (a rerun resumes) unless --overwrite, which replaces them, inputs included, atomically. Exit status: "
        "0 when no file failed (skipped ones count as done), 1 when one did, 2 for a bad command line, 128 + the "
        "signal when interrupted.");
    command.callback([arguments, &exitStatus] { exitStatus = RunBatch(*arguments); });
}

}  // namespace kestrow::cli
