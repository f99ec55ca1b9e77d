/*
 * Starts the worker over two pipes and talks to it one line each way: Ask writes a request, then
 * Receive waits for the answer. Every failure goes through End, which closes both pipes, reaps the
 * process and records why; after that, Ask and Receive return nothing at once.
 */
#include "serve/WorkerProcess.h"

#include "files/OutputFile.h"
#include "files/UniqueFd.h"
#include "serve/SpawnProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrow::serve {

using files::Pipe;
using files::WriteAll;

std::unique_ptr<WorkerProcess> WorkerProcess::Start(const std::string& program,
                                                    const std::vector<std::string>& arguments, std::string& error)
{
    // Close-on-exec on every end, so that no other worker inherits a pipe
    // and keeps it open after this worker is gone.
    Pipe down, up;
    if (!Pipe::Open(down) || !Pipe::Open(up)) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // The worker reads `down` and writes `up`, and the server keeps the other ends. The -1 leaves
    // the worker the server's own error stream.
    const pid_t pid = SpawnProgram(program, arguments, down.read.Get(), up.write.Get(), -1, error);
    if (pid < 0) return nullptr;
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, std::move(down.write), std::move(up.read)));
}

WorkerProcess::~WorkerProcess()
{
    // Only a worker not already ended, so that it is never waited for twice.
    if (ended_.empty()) End("the session ended", true);
}

void WorkerProcess::End(const std::string& why, bool kill)
{
    // Closing the worker's input first lets a running worker see end of input; waitpid then reaps
    // it, so no zombie is left.
    toWorker_.Close();
    fromWorker_.Close();
    int status = 0;
    if (kill) ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    ended_ = why;
    // A status is added only when the worker ended on its own; a SIGKILL sent here would add
    // nothing new.
    if (!kill && WIFSIGNALED(status))
        ended_ += " (" + std::string(::strsignal(WTERMSIG(status))) + ")";
    else if (!kill && WIFEXITED(status))
        ended_ += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

std::optional<nlohmann::json> WorkerProcess::Ask(const nlohmann::json& request, std::chrono::milliseconds timeout)
{
    if (!ended_.empty()) return std::nullopt;
    if (!WriteAll(toWorker_.Get(), request.dump() + "\n")) {
        End("the editor stopped reading requests", true);
        return std::nullopt;
    }
    return Receive(timeout);
}

std::optional<nlohmann::json> WorkerProcess::Receive(std::chrono::milliseconds timeout)
{
    if (!ended_.empty()) return std::nullopt;
    // One deadline covers the whole wait, however many partial reads a line takes.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[65536];
    for (;;) {
        if (const auto line = received_.TakeLine()) {
            nlohmann::json answer = nlohmann::json::parse(*line, nullptr, false);
            if (answer.is_object()) return answer;
            End("the editor answered what is not JSON", true);
            return std::nullopt;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // Whole seconds: a 20000 ms timeout reads "20 s", and 1500 ms reads "1 s".
            End("the editor did not answer within " + std::to_string(timeout.count() / 1000) + " s and was stopped",
                true);
            return std::nullopt;
        }
        pollfd fd = {fromWorker_.Get(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            End(std::string("cannot wait for the editor: ") + std::strerror(errno), true);
            return std::nullopt;
        }
        // Zero means poll timed out or was interrupted; the loop recomputes what is left and stops
        // at the deadline.
        if (ready <= 0) continue;
        const ssize_t n = ::read(fromWorker_.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of output means the worker exited; it is reaped without a kill, so its exit
            // status or signal is reported.
            End("the editor crashed", false);
            return std::nullopt;
        }
        received_.Append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace kestrow::serve
