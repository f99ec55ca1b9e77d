/*
 * Formats and writes batch progress. Record takes one finished file, from any thread, under
 * mutex_. It counts the file's status, prints a failure line on the error stream, writes a JSON
 * line with --json, then calls ShowProgress. ShowProgress redraws a bar in place on a terminal or
 * writes an occasional line elsewhere. Finish clears the bar and writes the summary. barShown_
 * tracks whether the current error line holds a bar, so the next message first clears it.
 */
#include "BatchProgress.h"

#include "Escaping.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

namespace kestrow::cli {
namespace {

// Characters between the bar's brackets.
constexpr size_t kBarWidth = 30;
constexpr double kShortestInterval = 5.0;  // seconds between progress lines off a terminal
// Off a terminal, a progress line follows at most 60 s after the last one while files keep
// finishing.
constexpr double kLongestSilence = 60.0;
// A carriage return, then the ANSI erase-to-end-of-line code, so the next text replaces the bar.
const char kClearLine[] = "\r\x1b[K";

// Both arguments are doubles, so `format` may use only double conversions. Text is cut at 63
// characters.
std::string Format(const char* format, double a, double b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The time the rest will take at the rate so far; empty before the first file.
std::string TimeLeft(size_t finished, size_t total, double seconds, bool clock)
{
    if (finished == 0) return "";
    // 12 of 40 done in 40 s gives 40 / 12 × 28 = 93.3, rounded to 93.
    const double left = std::round(seconds / static_cast<double>(finished) * static_cast<double>(total - finished));
    // 93 s gives floor(93 / 60) = 1 and fmod(93, 60) = 33, so "1:33 left".
    if (clock) return Format("%.0f:%02.0f left", std::floor(left / 60), std::fmod(left, 60));
    return Format("about %.0f s left", left);
}

// Zero at the start keeps the rate from dividing by zero.
double Rate(size_t finished, double seconds) { return seconds > 0 ? static_cast<double>(finished) / seconds : 0; }

const char* StatusName(FileStatus status)
{
    switch (status) {
    case FileStatus::Done: return "done";
    case FileStatus::Failed: return "failed";
    case FileStatus::Skipped: return "skipped";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

nlohmann::ordered_json SizeJson(const std::optional<ImageFileSize>& size)
{
    // Written as JSON null when the size is not known.
    if (!size) return nullptr;
    return {{"width", size->width}, {"height", size->height}, {"bytes", size->bytes}};
}

std::string Dump(const nlohmann::ordered_json& json)
{
    // A file name that is not UTF-8 must not end the batch.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string ProgressBar(size_t finished, size_t total, double seconds, size_t width)
{
    // 12 of 40 at width 30 gives 12 × 30 / 40 = 9 '#' and 21 '-'. Rounding down fills the bar only
    // when all files are done, and a total of 0 shows it full.
    const size_t filled = total == 0 ? width : finished * width / total;
    std::string bar = "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] " +
                      std::to_string(finished) + "/" + std::to_string(total) + "  " +
                      Format("%.1f/s", Rate(finished, seconds));
    const std::string left = TimeLeft(finished, total, seconds, true);
    return left.empty() ? bar : bar + "  " + left;
}

std::string ProgressLine(size_t finished, size_t total, double seconds)
{
    // A total of 0 shows 100%.
    const size_t percent = total == 0 ? 100 : finished * 100 / total;
    std::string line = "batch: " + std::to_string(finished) + " of " + std::to_string(total) + " files (" +
                       std::to_string(percent) + "%), " + Format("%.1f files/s", Rate(finished, seconds));
    const std::string left = TimeLeft(finished, total, seconds, false);
    return left.empty() ? line : line + ", " + left;
}

std::string SummaryLine(const BatchCounts& counts, double seconds, bool interrupted)
{
    // The rate counts only files done, not those that failed or were skipped.
    return std::string("batch") + (interrupted ? " interrupted" : "") + ": " + std::to_string(counts.done) +
           " done, " + std::to_string(counts.failed) + " failed, " + std::to_string(counts.skipped) + " skipped in " +
           Format("%.1f s (%.1f images/s)", seconds, Rate(counts.done, seconds));
}

BatchProgress::BatchProgress(size_t total, bool json, bool terminal, std::ostream& out, std::ostream& err)
    : total_(total), json_(json), terminal_(terminal), out_(out), err_(err)
{
}

double BatchProgress::Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void BatchProgress::Record(const FileResult& result)
{
    // The lock also covers ShowProgress, which runs under it and touches the streams and its own
    // timing state.
    std::lock_guard<std::mutex> lock(mutex_);
    switch (result.status) {
    case FileStatus::Done: ++counts_.done; break;
    case FileStatus::Failed: ++counts_.failed; break;
    case FileStatus::Skipped: ++counts_.skipped; break;
    }
    if (result.status == FileStatus::Failed) {
        // Clearing first keeps the failure message from running on after the bar. The next
        // ShowProgress draws the bar again on the following line.
        if (barShown_) err_ << kClearLine;
        barShown_ = false;
        err_ << "kestrow: " << OneLine(result.input) << ": " << OneLine(result.reason) << "\n";
    }
    if (json_) {
        nlohmann::ordered_json line = {{"input", result.input},
                                       {"output", result.output},
                                       {"status", StatusName(result.status)},
                                       {"reason", result.reason},
                                       {"before", SizeJson(result.before)},
                                       {"after", SizeJson(result.after)},
                                       {"ms", std::round(result.milliseconds * 10) / 10}};
        out_ << Dump(line) << "\n";
        // Flushed per line so that a reader of the output sees each file as it finishes.
        out_.flush();
    }
    ShowProgress();
}

void BatchProgress::ShowProgress()
{
    const size_t finished = counts_.Finished();
    const double seconds = Seconds();
    if (terminal_) {
        // No newline follows, so the next redraw or message can overwrite the bar.
        err_ << kClearLine << ProgressBar(finished, total_, seconds, kBarWidth);
        err_.flush();
        barShown_ = true;
        return;
    }
    // Also covers a total of 0, so off a terminal only the summary reports the last file.
    if (finished >= total_) return;  // the summary says the rest
    // Off a terminal (a log): a line at each tenth done or after a minute,
    // never two within 5 s, so a short batch says only its summary.
    const size_t tenth = total_ == 0 ? 10 : finished * 10 / total_;
    const double sinceLast = std::chrono::duration<double>(Clock::now() - lastLine_).count();
    if (sinceLast >= kLongestSilence || (tenth > lastTenth_ && sinceLast >= kShortestInterval)) {
        err_ << ProgressLine(finished, total_, seconds) << "\n";
        err_.flush();
        lastTenth_ = tenth;
        lastLine_ = Clock::now();
    }
}

void BatchProgress::Finish(bool interrupted)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const double seconds = Seconds();
    // Clears the bar so the summary starts on a clean line.
    if (barShown_) err_ << kClearLine;
    barShown_ = false;
    err_ << SummaryLine(counts_, seconds, interrupted) << "\n";
    err_.flush();
    if (json_) {
        nlohmann::ordered_json summary = {{"done", counts_.done},
                                          {"failed", counts_.failed},
                                          {"skipped", counts_.skipped},
                                          {"interrupted", interrupted},
                                          {"seconds", std::round(seconds * 1000) / 1000},
                                          {"imagesPerSecond", std::round(Rate(counts_.done, seconds) * 100) / 100}};
        out_ << Dump({{"summary", summary}}) << "\n";
        out_.flush();
    }
}

BatchCounts BatchProgress::Counts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

bool BatchProgress::OutputLost() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Checks the output stream's state; without --json this is always false.
    return json_ && !out_.good();
}

}  // namespace kestrow::cli
