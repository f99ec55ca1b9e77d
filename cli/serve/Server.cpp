#include "serve/Server.h"

#include "InterruptWatch.h"

#include "RunSupport.h"
#include "serve/HostNames.h"
#include "serve/HttpApi.h"
#include "serve/RandomToken.h"
#include "serve/ServeWorker.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <ostream>
#include <thread>

namespace kestrow::serve {
namespace {

// This very program, started again as each session's worker.
std::string OwnProgram()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) throw cli::UsageError("cannot find the kestrow program to start workers from");
    return std::string(path, static_cast<size_t>(n));
}

// Batches run at once, server-wide: each saves on a core of its own.
constexpr size_t kBatchesAtOnce = 2;

// Ends idle sessions once a second until the server stops.
class IdleReaper {
public:
    explicit IdleReaper(SessionTable& sessions) : thread_([this, &sessions] { Run(sessions); }) {}
    ~IdleReaper()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Run(SessionTable& sessions)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) sessions.EndIdle();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace

int RunServer(const ServeOptions& options, std::ostream& out, std::ostream& err)
{
    // A worker that dies must not take the server with it.
    ::signal(SIGPIPE, SIG_IGN);
    // SIGINT or SIGTERM stops the server as it would stop on its own: every
    // session's worker ended and its uploads removed. Watched before any
    // other thread starts, so that all of them leave the signals to it.
    httplib::Server server;
    cli::InterruptWatch interrupts([&server] { server.stop(); });
    std::unique_ptr<ImageFolder> folder;
    try {
        folder = std::make_unique<ImageFolder>(options.folder);
    } catch (const std::exception& error) {
        throw cli::UsageError(error.what());
    }
    const std::string module = cli::CheckedModulePath(options.module);
    const std::string program = OwnProgram();
    const std::chrono::seconds timeout(options.workerTimeout);
    // Declared before the sessions: a session's batch gives its place back as it ends.
    BatchSlots batchSlots(kBatchesAtOnce);
    const std::vector<std::string> workerArguments = {"kestrow", kWorkerArgument, module,
                                                      std::to_string(options.maxPixels)};

    SessionTable sessions(static_cast<size_t>(options.maxSessions), std::chrono::seconds(options.idleSeconds),
                          [&](std::string& error) -> std::unique_ptr<WorkerProcess> {
                              auto worker = WorkerProcess::Start(program, workerArguments, error);
                              if (!worker) return nullptr;
                              const auto greeting = worker->Receive(timeout);
                              if (!greeting) {
                                  error = "the session's editor did not start: " + worker->Ended();
                                  return nullptr;
                              }
                              if (greeting->value("status", 500) != 200) {
                                  error = "the session's editor did not start: " +
                                          greeting->value("error", std::string("no reason given"));
                                  return nullptr;
                              }
                              return worker;
                          });

    ModuleIcons icons(module);
    HttpApi api(ApiContext{*folder, icons, sessions, RandomToken(24), timeout, options.maxUpload,
                           BatchSetup{program, module, options.maxPixels, batchSlots}});
    // Two threads a session, so that a session waiting on its editor never
    // holds up another.
    const size_t threads = static_cast<size_t>(options.maxSessions) * 2 + 4;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_timeout(2);
    // An answer's head and body go out at once, not 40 ms apart (Nagle's
    // algorithm against the browser's delayed acknowledgement).
    server.set_tcp_nodelay(true);
    api.Install(server);

    const int port = options.port == 0 ? server.bind_to_any_port(options.listen)
                                       : (server.bind_to_port(options.listen, options.port) ? options.port : -1);
    if (port < 0)
        throw cli::UsageError("cannot listen on " + options.listen + " port " + std::to_string(options.port) +
                              " (in use, or not an address of this machine)");
    api.AnswerOnly(HostNames(options.listen, port));
    if (!IsLoopback(options.listen))
        err << "kestrow: warning: listening on " << options.listen
            << ": anyone who can reach this address and has the token can use the editor and read the folder's images\n";
    const std::string host = options.listen.find(':') != std::string::npos ? "[" + options.listen + "]" : options.listen;
    out << "kestrow: serving " << folder->Root() << " at http://" << host << ":" << port << "/?token="
        << api.Token() << std::endl;

    IdleReaper reaper(sessions);
    if (!server.listen_after_bind()) {
        err << "kestrow: the server stopped listening\n";
        return 1;
    }
    return 0;
}

}  // namespace kestrow::serve
