#include "serve/BatchRun.h"

#include "ReportJson.h"
#include "BatchPlan.h"
#include "RunSupport.h"
#include "files/OutputFile.h"
#include "files/UniqueFd.h"
#include "serve/SpawnProgram.h"
#include "validate/WorkerProtocol.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace kestrow::serve {
namespace {

using files::UniqueFd;

// How long a batch asked to stop may take to finish its saves before it is killed.
constexpr std::chrono::seconds kStopGrace(30);
// The failures a progress answer lists; the count says how many there are.
constexpr size_t kListedFailures = 1000;

// A file for the command's error stream that has no name from the start,
// so that nothing is left behind however the server ends.
UniqueFd UnnamedFile(std::string& error)
{
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/kestrow-batch-XXXXXX";
    UniqueFd file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.Valid()) error = std::string("cannot make a temporary file for the batch: ") + std::strerror(errno);
    else ::unlink(pattern.c_str());
    return file;
}

// The last line the command wrote to its error stream (the unnamed file
// `errors`), without its "kestrow: ".
std::string LastErrorLine(int errors)
{
    struct stat status;
    if (::fstat(errors, &status) != 0) return "";
    constexpr off_t kTail = 4096;
    const off_t from = status.st_size > kTail ? status.st_size - kTail : 0;
    std::string tail(static_cast<size_t>(status.st_size - from), '\0');
    const ssize_t n = ::pread(errors, tail.data(), tail.size(), from);
    tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::istringstream in(tail);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    if (last.rfind("kestrow: ", 0) == 0) last.erase(0, 9);
    return last;
}

std::string HowItEnded(int status)
{
    if (WIFSIGNALED(status)) return std::string("the batch was ended (") + ::strsignal(WTERMSIG(status)) + ")";
    return "the batch ended with exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

bool BatchSlots::Take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (taken_ >= cap_) return false;
    ++taken_;
    return true;
}

void BatchSlots::Give()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (taken_ > 0) --taken_;
}

BatchRun::BatchRun(std::string root, std::string folder, UniqueFd errors, size_t total)
    : root_(std::move(root)), folder_(std::move(folder)), errors_(std::move(errors)), total_(total)
{
}

std::unique_ptr<BatchRun> BatchRun::Start(const BatchJob& job, const host::Descriptor& step,
                                          std::function<void()> ended, std::string& error, int& status)
{
    std::vector<std::string> inputs;
    for (const std::string& name : job.names) inputs.push_back(job.root + "/" + name);
    cli::BatchPlanOptions plan;
    plan.out = job.out;
    plan.format = job.format;
    plan.overwrite = job.overwrite;
    size_t total = 0;
    try {
        total = cli::PlanBatch(inputs, plan).size();
    } catch (const cli::UsageError& refused) {
        error = refused.what();
        status = 409;
        return nullptr;
    }

    status = 500;
    UniqueFd errors = UnnamedFile(error);
    if (!errors.Valid()) return nullptr;
    // The action reaches the command on its standard input, written whole
    // before the start: a step is far smaller than PIPE_BUF, the least any
    // pipe holds, so the write never waits.
    const std::string action = cli::DescriptorToJson(step).dump() + "\n";
    files::Pipe actionPipe, lines;
    if (!files::Pipe::Open(actionPipe) || !files::Pipe::Open(lines)) {
        error = std::string("cannot prepare the batch's streams: ") + std::strerror(errno);
        return nullptr;
    }
    if (action.size() > PIPE_BUF || !files::WriteAll(actionPipe.write.Get(), action)) {
        error = "cannot hand the recorded step to the batch";
        return nullptr;
    }
    actionPipe.write.Close();
    std::unique_ptr<BatchRun> run(
        new BatchRun(job.root, std::filesystem::path(job.out).filename().string(), std::move(errors), total));

    std::vector<std::string> arguments = {"kestrow",      "batch",      "--action", "-",
                                          "--json",       "--out",      job.out,    "--module",
                                          job.module,     "--jobs",     "1",        "--max-pixels",
                                          std::to_string(job.maxPixels)};
    if (job.overwrite) arguments.push_back("--overwrite");
    if (!job.format.empty()) arguments.insert(arguments.end(), {"--format", job.format});
    // Absolute paths: none reads as an option.
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const pid_t pid =
        SpawnProgram(job.program, arguments, actionPipe.read.Get(), lines.write.Get(), run->errors_.Get(), error, true);
    if (pid < 0) return nullptr;
    run->pid_ = pid;
    try {
        run->reader_ = std::thread(&BatchRun::Read, run.get(), lines.read.Get(), std::move(ended));
    } catch (const std::system_error& failed) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        error = std::string("cannot follow the batch: ") + failed.what();
        return nullptr;
    }
    lines.read.Release();  // the thread's now
    return run;
}

BatchRun::~BatchRun()
{
    if (reader_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!reaped_ && !stopping_) {
            stopping_ = true;
            ::kill(pid_, SIGINT);
        }
        // Not reaped yet under the lock: the id is still the command's.
        if (!endedChanged_.wait_for(lock, kStopGrace, [this] { return reaped_; })) ::kill(pid_, SIGKILL);
        lock.unlock();
        reader_.join();
    }
}

bool BatchRun::Stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (reaped_) return false;
    // Once only: a second SIGINT would end the command at once, its saves cut short.
    if (!stopping_) ::kill(pid_, SIGINT);
    stopping_ = true;
    return true;
}

bool BatchRun::Running() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pid_ > 0 && !reaped_;
}

std::chrono::steady_clock::time_point BatchRun::LastActive() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reaped_ ? endedAt_ : std::chrono::steady_clock::now();
}

nlohmann::json BatchRun::Progress() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return {
        {"running", !reaped_},
        {"stopping", stopping_ && !reaped_},
        {"folder", folder_},
        {"total", total_},
        {"done", done_},
        {"failed", failed_},
        {"skipped", skipped_},
        {"failures", failures_},
        // Only once the command has ended: a new batch may start then.
        {"summary", reaped_ ? summary_ : nlohmann::json()},
    };
}

void BatchRun::Read(int output, std::function<void()> ended)
{
    UniqueFd from(output);
    validate::LineBuffer lines;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(from.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lines.Append(buffer, static_cast<size_t>(n));
        while (const auto line = lines.TakeLine()) TakeLine(*line);
    }
    // Waited for without reaping, so that Stop never signals another process
    // that has taken the id.
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        endedAt_ = std::chrono::steady_clock::now();
        Finish(status);
    }
    endedChanged_.notify_all();
    if (ended) ended();
}

void BatchRun::TakeLine(const std::string& line)
{
    const nlohmann::json result = nlohmann::json::parse(line, nullptr, false);
    if (!result.is_object()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (result.contains("summary")) {
        summary_ = result["summary"];
        return;
    }
    const std::string status = result.value("status", "");
    if (status == "done") ++done_;
    if (status == "skipped") ++skipped_;
    if (status != "failed") return;
    ++failed_;
    if (failures_.size() >= kListedFailures) return;
    // The page names the images as the folder does.
    std::string input = result.value("input", "");
    if (input.compare(0, root_.size() + 1, root_ + "/") == 0) input.erase(0, root_.size() + 1);
    failures_.push_back({{"input", input}, {"reason", result.value("reason", "")}});
}

void BatchRun::Finish(int status)
{
    if (!summary_.is_null()) return;
    std::string why = LastErrorLine(errors_.Get());
    if (why.empty()) why = HowItEnded(status);
    summary_ = {{"done", done_},           {"failed", failed_}, {"skipped", skipped_},
                {"interrupted", stopping_}, {"error", why}};
}

}  // namespace kestrow::serve
