// Cases run in a worker process: the parent sends one case a line and reads
// one result a line. A worker that dies or stops answering is reported as a
// crash or a hang of the module in that case, and a new worker takes over.
#include "validate/CaseExecutor.h"
#include "validate/WorkerProtocol.h"
#include "files/OutputFile.h"
#include "files/UniqueFd.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace kestrow::validate {
namespace {

using files::WriteAll;
using files::Pipe;
using files::UniqueFd;

// The worker: reads case lines until its input closes.
[[noreturn]] void ServeCases(int in, int out, const std::string& modulePath)
{
    const ModuleUnderTest module = ModuleUnderTest::Open(modulePath);
    LineBuffer lines;
    char buffer[4096];
    for (;;) {
        if (const auto line = lines.TakeLine()) {
            if (!WriteAll(out, AnswerCaseLine(*line, module) + "\n")) ::_exit(1);
            continue;
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        lines.Append(buffer, static_cast<size_t>(n));
    }
}

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGKILL: return "SIGKILL";
    default: return "signal " + std::to_string(signal);
    }
}

class Worker : public CaseExecutor {
public:
    Worker(std::string modulePath, int timeoutSeconds) : path_(std::move(modulePath)), timeout_(timeoutSeconds) {}
    ~Worker() override { Stop(); }

    CaseResult Execute(const CaseId& id) override
    {
        if (pid_ <= 0 && !Start()) {
            return WorkerFailed(std::string("cannot start a worker process: ") + std::strerror(errno));
        }
        errors_.clear();
        if (!WriteAll(toWorker_.Get(), FormatCaseId(id) + "\n")) return Lost("the worker stopped reading cases");
        return Await();
    }

private:
    bool Start()
    {
        Pipe down, up, err;
        if (!Pipe::Open(down) || !Pipe::Open(up) || !Pipe::Open(err)) return false;
        std::cout.flush();
        std::cerr.flush();
        const pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::dup2(err.write.Get(), STDERR_FILENO);
            const int in = down.read.Get();
            const int out = up.write.Get();
            down.write.Close();
            up.read.Close();
            err.read.Close();
            err.write.Close();
            ServeCases(in, out, path_);
        }
        pid_ = pid;
        toWorker_ = std::move(down.write);
        fromWorker_ = std::move(up.read);
        workerErrors_ = std::move(err.read);
        received_ = LineBuffer();
        return true;
    }

    void CloseAll()
    {
        toWorker_.Close();
        fromWorker_.Close();
        workerErrors_.Close();
    }

    // Ends the worker: it stops when its input closes.
    void Stop()
    {
        if (pid_ <= 0) return;
        CloseAll();
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Reads what the worker writes to its standard error, keeping the start.
    void DrainErrors()
    {
        char buffer[4096];
        const ssize_t n = ::read(workerErrors_.Get(), buffer, sizeof buffer);
        if (n > 0 && errors_.size() < kKeptWorkerErrorBytes) errors_.append(buffer, static_cast<size_t>(n));
    }

    CaseResult Await()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
        char buffer[8192];
        for (;;) {
            if (const auto line = received_.TakeLine()) {
                std::string error;
                if (auto result = ResultFromWorkerLine(*line, error)) return std::move(*result);
                return Lost("the worker sent an unreadable result: " + error);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return Hung();
            pollfd fds[2] = {{fromWorker_.Get(), POLLIN, 0}, {workerErrors_.Get(), POLLIN, 0}};
            const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
            if (ready < 0 && errno != EINTR) return Lost(std::string("poll failed: ") + std::strerror(errno));
            if (fds[1].revents & (POLLIN | POLLHUP)) DrainErrors();
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(fromWorker_.Get(), buffer, sizeof buffer);
                if (n > 0) received_.Append(buffer, static_cast<size_t>(n));
                else if (n == 0) return Crashed();
            }
        }
    }

    CaseResult Crashed()
    {
        // The rest of what the worker said before it died.
        for (;;) {
            pollfd fd = {workerErrors_.Get(), POLLIN, 0};
            if (::poll(&fd, 1, 200) <= 0 || !(fd.revents & (POLLIN | POLLHUP))) break;
            const size_t before = errors_.size();
            DrainErrors();
            if (errors_.size() == before) break;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        CloseAll();
        // A sanitizer stops the editor with an exit status of its own.
        return CrashedInCase(WIFSIGNALED(status) ? SignalName(WTERMSIG(status))
                                                 : "exit status " + std::to_string(WEXITSTATUS(status)),
                             errors_);
    }

    CaseResult Hung()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        CloseAll();
        return HungInCase(timeout_);
    }

    CaseResult Lost(const std::string& why)
    {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        Stop();
        return WorkerFailed(why);
    }

    std::string path_;
    int timeout_;
    pid_t pid_ = -1;
    UniqueFd toWorker_;
    UniqueFd fromWorker_;
    UniqueFd workerErrors_;
    LineBuffer received_;
    std::string errors_;
};

}  // namespace

std::unique_ptr<CaseExecutor> MakeIsolatedExecutor(std::string modulePath, int timeoutSeconds)
{
    // A worker that dies must not take the validator with it.
    ::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<Worker>(std::move(modulePath), timeoutSeconds);
}

// Workers here are forked from the validator, never started as programs.
std::optional<int> ServeAsWorkerIfAsked(int, char**) { return std::nullopt; }

}  // namespace kestrow::validate
