// The server's side of one session's worker: a kestrow process started
// again with the hidden worker argument, holding the session's editor. The
// server writes one JSON request a line to its standard input and reads one
// JSON answer a line from its standard output. A worker that dies or does
// not answer in time is ended, and says why from then on.
#pragma once

#include "files/UniqueFd.h"
#include "validate/WorkerProtocol.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrow::serve {

class WorkerProcess {
public:
    // Starts `program` with `arguments` (the first is the program's name);
    // null with `error` when it cannot be started.
    static std::unique_ptr<WorkerProcess> Start(const std::string& program, const std::vector<std::string>& arguments,
                                                std::string& error);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Sends one request and waits up to `timeout` for its answer. Nothing
    // when the worker died, hung or answered what is not JSON: it has then
    // been ended and Ended() says how.
    std::optional<nlohmann::json> Ask(const nlohmann::json& request, std::chrono::milliseconds timeout);

    // Waits for a line the worker sends without being asked (its greeting
    // once started), as Ask does for an answer.
    std::optional<nlohmann::json> Receive(std::chrono::milliseconds timeout);

    // Why the worker is gone ("the editor crashed (Segmentation fault)"); empty while it runs.
    const std::string& Ended() const { return ended_; }

private:
    WorkerProcess(pid_t pid, files::UniqueFd toWorker, files::UniqueFd fromWorker)
        : pid_(pid), toWorker_(std::move(toWorker)), fromWorker_(std::move(fromWorker))
    {
    }
    void End(const std::string& why, bool kill);

    pid_t pid_;
    files::UniqueFd toWorker_;
    files::UniqueFd fromWorker_;
    validate::LineBuffer received_;
    std::string ended_;
};

}  // namespace kestrow::serve
