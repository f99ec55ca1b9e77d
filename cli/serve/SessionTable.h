// The browser sessions a server holds, each with its own worker process and
// perhaps a batch. A request works on its session alone and one at a time;
// sessions idle for longer than the limit end, and no more than the cap run
// at once.
#pragma once

#include "serve/BatchRun.h"
#include "serve/UploadFolder.h"
#include "serve/WorkerProcess.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kestrow::serve {

struct Session {
    std::mutex mutex;                         // held while a request uses the session
    UploadFolder uploads;                     // outlives the worker that may read from it
    std::unique_ptr<WorkerProcess> worker;    // null once its editor has gone
    std::string ended;                        // why the editor has gone
    std::chrono::steady_clock::time_point lastUsed = std::chrono::steady_clock::now();
    std::mutex batchMutex;                    // held while the batch is started, asked or stopped, never long
    std::unique_ptr<BatchRun> batch;          // the last batch started; stopped when the session ends
};

class SessionTable {
public:
    using StartWorker = std::function<std::unique_ptr<WorkerProcess>(std::string& error)>;

    SessionTable(size_t cap, std::chrono::seconds idleLimit, StartWorker start)
        : cap_(cap), idleLimit_(idleLimit), start_(std::move(start)) {}

    // A new session under a new random name; null with `error` when the cap
    // is reached (`full` set) or its worker cannot start.
    std::shared_ptr<Session> Create(std::string& name, std::string& error, bool& full);
    std::shared_ptr<Session> Find(const std::string& name) const;
    bool Remove(const std::string& name);
    // Ends the sessions no request (nor a batch of theirs) has used for
    // longer than the idle limit; a session busy with a request or running
    // a batch is left alone. Returns how many ended.
    size_t EndIdle();
    size_t Count() const;

private:
    size_t cap_;
    std::chrono::seconds idleLimit_;
    StartWorker start_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
};

}  // namespace kestrow::serve
