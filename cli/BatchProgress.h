// What a batch tells as it goes: one line per file that failed (and, with
// --json, one JSON line per file on standard output), a progress bar redrawn
// in place on a terminal or a line now and then elsewhere, and one summary
// line at the end. Safe to call from the saver threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>

namespace kestrow::cli {

enum class FileStatus { Done, Failed, Skipped };

struct ImageFileSize {
    int32_t width = 0;
    int32_t height = 0;
    uint64_t bytes = 0;
};

struct FileResult {
    std::string input;
    std::string output;
    FileStatus status = FileStatus::Done;
    std::string reason;                  // why it failed or was skipped
    std::optional<ImageFileSize> before;  // the input, once its header was read
    std::optional<ImageFileSize> after;   // the output written
    double milliseconds = 0;             // from opening the input to the output in place
};

struct BatchCounts {
    size_t done = 0;
    size_t failed = 0;
    size_t skipped = 0;
    size_t Finished() const { return done + failed + skipped; }
};

// "[#####-----]  12/40  3.1/s  0:09 left", the bar `width` characters wide.
std::string ProgressBar(size_t finished, size_t total, double seconds, size_t width);
// "batch: 12 of 40 files (30%), 3.1 files/s, about 9 s left"
std::string ProgressLine(size_t finished, size_t total, double seconds);
// "batch: 38 done, 1 failed, 1 skipped in 12.3 s (3.1 images/s)"
std::string SummaryLine(const BatchCounts& counts, double seconds, bool interrupted);

class BatchProgress {
public:
    BatchProgress(size_t total, bool json, bool terminal, std::ostream& out, std::ostream& err);

    void Record(const FileResult& result);
    // The summary line on the error stream (and with --json as the last line
    // of the output: {"summary": {...}}).
    void Finish(bool interrupted);
    BatchCounts Counts() const;
    // With --json: the output can no longer be written (its reader went away).
    bool OutputLost() const;

private:
    using Clock = std::chrono::steady_clock;
    double Seconds() const;
    void ShowProgress();

    size_t total_;
    bool json_;
    bool terminal_;
    std::ostream& out_;
    std::ostream& err_;
    mutable std::mutex mutex_;
    BatchCounts counts_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastLine_ = start_;
    size_t lastTenth_ = 0;
    bool barShown_ = false;
};

}  // namespace kestrow::cli
