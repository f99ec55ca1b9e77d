// A batch a session plays over the served folder: `kestrow batch` started
// as a child process on the folder's images with the session's recorded
// step as its action, so that its rules hold as on the command line
// (atomic writes, never over an input, existing outputs skipped unless
// replaced). Its progress comes from the JSON line it prints for each file;
// stopping it sends SIGINT, so that the saves under way finish and nothing
// new begins.
#pragma once

#include "files/UniqueFd.h"
#include "model/Descriptor.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrow::serve {

// How many batches the server runs at once.
class BatchSlots {
public:
    explicit BatchSlots(size_t cap) : cap_(cap) {}
    // False when all places are taken.
    bool Take();
    void Give();
    size_t Cap() const { return cap_; }

private:
    std::mutex mutex_;
    size_t cap_;
    size_t taken_ = 0;
};

struct BatchJob {
    std::string program;             // the kestrow program
    std::string module;              // the module the server loads
    uint64_t maxPixels = 0;          // larger images fail from their header
    std::string root;                // the served folder
    std::vector<std::string> names;  // its images, by their names in it
    std::string out;                 // the outputs' folder
    std::string format;              // empty: each input's own
    bool overwrite = false;          // outputs that exist are replaced, not skipped
};

class BatchRun {
public:
    // Plans the batch as the command will (the total it shows from the
    // start) and starts the command, with `step` as its action on its
    // standard input. Null with `error` and an HTTP `status`
    // when the plan is refused (two images with one output: 409) or the
    // command cannot start (500). `ended` runs on the batch's own thread once
    // the command has ended.
    static std::unique_ptr<BatchRun> Start(const BatchJob& job, const host::Descriptor& step,
                                           std::function<void()> ended, std::string& error, int& status);
    // Stops a batch still running and waits for it (killing it when it does
    // not end within half a minute).
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Asks the command to stop: no new file begins. False when it has ended.
    bool Stop();
    bool Running() const;
    // Now while the command runs, else when it ended: a session is idle
    // from then on.
    std::chrono::steady_clock::time_point LastActive() const;
    // {"running", "stopping", "folder", "total", "done", "failed", "skipped",
    //  "failures": [{"input", "reason"}], "summary": null or the command's
    //  summary}; a command that ended without one has {"error": why} as its
    //  summary, with the counts so far.
    nlohmann::json Progress() const;

private:
    BatchRun(std::string root, std::string folder, files::UniqueFd errors, size_t total);
    void Read(int output, std::function<void()> ended);
    void TakeLine(const std::string& line);
    // The command's exit seen, not yet reaped: its end as the summary.
    void Finish(int status);

    const std::string root_;
    const std::string folder_;
    const files::UniqueFd errors_;  // the command's error stream: a file without a name
    const size_t total_;
    pid_t pid_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable endedChanged_;
    bool reaped_ = false;
    std::chrono::steady_clock::time_point endedAt_;
    bool stopping_ = false;
    size_t done_ = 0, failed_ = 0, skipped_ = 0;
    nlohmann::json failures_ = nlohmann::json::array();
    nlohmann::json summary_;
    std::thread reader_;
};

}  // namespace kestrow::serve
