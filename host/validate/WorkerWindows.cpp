// Cases run in a worker process: the running program started again with
// the worker argument, its standard input, output and error on pipes. The
// worker reads the module's path as its first line (no quoting rules on a
// pipe), answers with an empty line once it has opened the module, and then
// serves cases as the worker protocol says. A worker that dies or stops
// answering is reported as a crash or a hang of the module in that case,
// and a new worker takes over.
#include "validate/CaseExecutor.h"
#include "validate/WorkerProtocol.h"

#include "platform/Module.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace kestrow::validate {
namespace {

constexpr char kWorkerArgument[] = "--kestrow-validate-worker";

// A worker starts a Wine or Windows process and reads the module's
// resources before its first case; that time is not the module's.
constexpr int kStartSeconds = 60;

// How long an ending worker is given before it is terminated.
constexpr DWORD kEndMilliseconds = 5000;

// A handle closed when it goes.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Close(); }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Close()
    {
        if (handle_) ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// A pipe with one end for the worker to inherit; the end the validator
// keeps is not inherited by any worker.
struct Pipe {
    UniqueHandle read, write;

    static bool Open(Pipe& pipe, bool workerReads)
    {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        if (!::CreatePipe(&read, &write, &inherited, 0)) return false;
        pipe.read = UniqueHandle(read);
        pipe.write = UniqueHandle(write);
        return ::SetHandleInformation(workerReads ? write : read, HANDLE_FLAG_INHERIT, 0) != 0;
    }
};

bool WriteAll(HANDLE pipe, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 16));
        if (!::WriteFile(pipe, text.data() + done, size, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

enum class Flow { Some, None, Ended };

// Reads what the pipe holds now without waiting for more.
Flow ReadAvailable(HANDLE pipe, std::string& chunk)
{
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return Flow::Ended;
    if (available == 0) return Flow::None;
    char buffer[8192];
    DWORD count = 0;
    if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &count, nullptr) || count == 0)
        return Flow::Ended;
    chunk.assign(buffer, count);
    return Flow::Some;
}

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// How a worker ended, from its exit code: an exception that ended it (see
// EndOnException) or the status it exited with.
std::string ExitName(DWORD code)
{
    const char* name = nullptr;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: name = "access violation"; break;
    case EXCEPTION_STACK_OVERFLOW: name = "stack overflow"; break;
    case EXCEPTION_INT_DIVIDE_BY_ZERO: name = "integer division by zero"; break;
    case EXCEPTION_ILLEGAL_INSTRUCTION: name = "illegal instruction"; break;
    case EXCEPTION_PRIV_INSTRUCTION: name = "privileged instruction"; break;
    case EXCEPTION_IN_PAGE_ERROR: name = "in-page error"; break;
    case EXCEPTION_DATATYPE_MISALIGNMENT: name = "misaligned data"; break;
    case EXCEPTION_BREAKPOINT: name = "breakpoint"; break;
    case 0xC0000409: name = "stack buffer overrun"; break;
    default: break;
    }
    if (name) return "exception " + Hex(code) + ", " + name;
    if (code >= 0xC0000000) return "exception " + Hex(code);
    return "exit status " + std::to_string(code);
}

// True when this process was itself started as a worker.
bool StartedAsWorker()
{
    const char* line = ::GetCommandLineA();
    return line && std::strstr(line, kWorkerArgument) != nullptr;
}

class Worker : public CaseExecutor {
public:
    Worker(std::string modulePath, int timeoutSeconds) : path_(std::move(modulePath)), timeout_(timeoutSeconds) {}
    ~Worker() override { Stop(); }

    CaseResult Execute(const CaseId& id) override
    {
        if (!process_) {
            // A program that does not serve would run itself again and again.
            if (StartedAsWorker())
                return WorkerFailed("this program was started as a worker but does not serve cases "
                                    "(its main does not call ServeAsWorkerIfAsked)");
            const DWORD error = Start();
            if (error != 0) return Lost("cannot start a worker process (error " + std::to_string(error) + ")");
            if (auto failed = AwaitReady()) return std::move(*failed);
        }
        errors_.clear();
        if (!WriteAll(toWorker_.Get(), FormatCaseId(id) + "\n")) return Lost("the worker stopped reading cases");
        return AwaitResult();
    }

private:
    // Returns 0, or the system's error code.
    DWORD Start()
    {
        const std::string program = host::ExecutablePath();
        if (program.empty()) return ::GetLastError() != 0 ? ::GetLastError() : ERROR_FILE_NOT_FOUND;
        Pipe down, up, err;
        if (!Pipe::Open(down, true) || !Pipe::Open(up, false) || !Pipe::Open(err, false)) return ::GetLastError();

        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = down.read.Get();
        startup.hStdOutput = up.write.Get();
        startup.hStdError = err.write.Get();
        std::string commandLine = "\"" + program + "\" " + kWorkerArgument;
        PROCESS_INFORMATION started = {};
        if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &startup, &started))
            return ::GetLastError();
        UniqueHandle thread(started.hThread);
        process_ = UniqueHandle(started.hProcess);
        toWorker_ = std::move(down.write);
        fromWorker_ = std::move(up.read);
        workerErrors_ = std::move(err.read);
        received_ = LineBuffer();
        errors_.clear();
        if (!WriteAll(toWorker_.Get(), path_ + "\n")) return ::GetLastError();
        return 0;
    }

    // The worker's first line says it has opened the module. A worker that
    // dies before it, or takes too long, gives the case's result instead.
    std::optional<CaseResult> AwaitReady()
    {
        std::optional<std::string> line;
        if (auto failed = AwaitLine(std::max(timeout_, kStartSeconds), line)) return failed;
        if (!line->empty()) return Lost("the worker did not start as one: it said '" + *line + "'");
        return std::nullopt;
    }

    CaseResult AwaitResult()
    {
        std::optional<std::string> line;
        if (auto failed = AwaitLine(timeout_, line)) return std::move(*failed);
        std::string error;
        if (auto result = ResultFromWorkerLine(*line, error)) return std::move(*result);
        return Lost("the worker sent an unreadable result: " + error);
    }

    // Waits up to `seconds` for the worker's next line; the case's result
    // when the worker dies or runs out of time first.
    std::optional<CaseResult> AwaitLine(int seconds, std::optional<std::string>& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        bool ended = false;
        DWORD pause = 1;
        for (;;) {
            line = received_.TakeLine();
            if (line) return std::nullopt;
            DrainErrors();
            std::string chunk;
            const Flow flow = ReadAvailable(fromWorker_.Get(), chunk);
            if (flow == Flow::Some) {
                received_.Append(chunk.data(), chunk.size());
                pause = 1;
                continue;
            }
            if (flow == Flow::Ended || ended) return Crashed();
            if (std::chrono::steady_clock::now() >= deadline) return Hung(seconds);
            // Nothing yet: look again soon, sooner when the worker has just ended.
            ended = ::WaitForSingleObject(process_.Get(), pause) == WAIT_OBJECT_0;
            pause = std::min<DWORD>(pause * 2, 16);
        }
    }

    // Reads what the worker writes to its standard error, keeping the start.
    void DrainErrors()
    {
        std::string chunk;
        while (ReadAvailable(workerErrors_.Get(), chunk) == Flow::Some)
            if (errors_.size() < kKeptWorkerErrorBytes) errors_ += chunk;
    }

    CaseResult Crashed()
    {
        // The worker's output has closed: it is ending, or has ended.
        const bool ended = ::WaitForSingleObject(process_.Get(), kEndMilliseconds) == WAIT_OBJECT_0;
        DrainErrors();
        DWORD code = 0;
        const std::string how = ended && ::GetExitCodeProcess(process_.Get(), &code) ? ExitName(code)
                                                                                    : "it closed its output";
        Kill();
        return CrashedInCase(how, errors_);
    }

    CaseResult Hung(int seconds)
    {
        Kill();
        return HungInCase(seconds);
    }

    CaseResult Lost(const std::string& why)
    {
        Kill();
        return WorkerFailed(why);
    }

    void CloseAll()
    {
        toWorker_.Close();
        fromWorker_.Close();
        workerErrors_.Close();
    }

    // Ends the worker at once.
    void Kill()
    {
        if (!process_) return;
        ::TerminateProcess(process_.Get(), 1);
        CloseAll();
        ::WaitForSingleObject(process_.Get(), kEndMilliseconds);
        process_.Close();
    }

    // Ends the worker: it stops when its input closes.
    void Stop()
    {
        if (!process_) return;
        CloseAll();
        if (::WaitForSingleObject(process_.Get(), kEndMilliseconds) != WAIT_OBJECT_0)
            ::TerminateProcess(process_.Get(), 1);
        process_.Close();
    }

    std::string path_;
    int timeout_;
    UniqueHandle process_;
    UniqueHandle toWorker_;
    UniqueHandle fromWorker_;
    UniqueHandle workerErrors_;
    LineBuffer received_;
    std::string errors_;
};

// The worker's side.

// Nothing of a process that faulted can be trusted: it ends at once, with
// the exception's code as its exit code, which the validator names. No
// debugger and no error box is started.
LONG WINAPI EndOnException(EXCEPTION_POINTERS* exception)
{
    ::TerminateProcess(::GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Reads the module's path, then case lines until the input ends.
int ServeCases(HANDLE in, HANDLE out)
{
    LineBuffer lines;
    std::optional<ModuleUnderTest> module;
    char buffer[4096];
    for (;;) {
        if (const auto line = lines.TakeLine()) {
            if (!module) {
                module = ModuleUnderTest::Open(*line);
                if (!WriteAll(out, "\n")) return 1;
            } else if (!WriteAll(out, AnswerCaseLine(*line, *module) + "\n")) {
                return 1;
            }
            continue;
        }
        DWORD count = 0;
        if (!::ReadFile(in, buffer, sizeof buffer, &count, nullptr) || count == 0) return 0;
        lines.Append(buffer, count);
    }
}

}  // namespace

std::unique_ptr<CaseExecutor> MakeIsolatedExecutor(std::string modulePath, int timeoutSeconds)
{
    return std::make_unique<Worker>(std::move(modulePath), timeoutSeconds);
}

std::optional<int> ServeAsWorkerIfAsked(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], kWorkerArgument) != 0) return std::nullopt;
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::SetUnhandledExceptionFilter(EndOnException);
    // Results leave on a handle of their own; anything else the program
    // prints joins its errors instead of breaking a result line.
    HANDLE results = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(STD_OUTPUT_HANDLE), ::GetCurrentProcess(), &results,
                           0, FALSE, DUPLICATE_SAME_ACCESS))
        return 1;
    const UniqueHandle out(results);
    std::fflush(stdout);
    ::_dup2(::_fileno(stderr), ::_fileno(stdout));
    ::SetStdHandle(STD_OUTPUT_HANDLE, ::GetStdHandle(STD_ERROR_HANDLE));
    return ServeCases(::GetStdHandle(STD_INPUT_HANDLE), out.Get());
}

}  // namespace kestrow::validate
