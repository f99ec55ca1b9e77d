/*
 * Starts `kestrow serve` on a free port as a child process, with its output and error streams on
 * pipes. It waits up to 20 seconds for the first output line, which must give the port and a token
 * of 48 hex digits. On failure, error_ holds the reason, including what the child wrote on its
 * error stream. End, Kill and the destructor signal the child and reap it once, Running reaps it
 * without blocking, and Client connects to the port found.
 */
#include "serve/ServedProcess.h"

#include "serve/SpawnProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <regex>

namespace kestrow::serve {

ServedProcess::ServedProcess(const std::string& command, const std::string& folder,
                             const std::vector<std::string>& options)
{
    files::Pipe out, err;
    if (!files::Pipe::Open(out) || !files::Pipe::Open(err)) {
        error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> words = {command, "serve", folder, "--port", "0"};
    words.insert(words.end(), options.begin(), options.end());
    // The read ends are kept even when spawning fails, so Errors can still be called.
    pid_ = SpawnProgram(command, words, -1, out.write.Get(), err.write.Get(), error_);
    out_ = std::move(out.read);
    err_ = std::move(err.read);
    if (pid_ < 0) return;
    // Closed here, so that the server's end is the only writer and its exit
    // ends the reads below.
    out.write.Close();
    err.write.Close();
    ::fcntl(err_.Get(), F_SETFL, O_NONBLOCK);
    // The first line on standard output is the address, with the token.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd = {out_.Get(), POLLIN, 0};
        // Polling in 200 ms steps lets the loop notice the deadline; a read of 0 or less means the
        // server closed its output or the read failed, and the loop stops.
        if (::poll(&fd, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(out_.Get(), buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    // With no newline, substr keeps all the text read, which then fails the match below.
    addressLine_ = text.substr(0, text.find('\n'));
    static const std::regex address(R"(^kestrow: serving .* at http://[^/]+:(\d+)/\?token=([0-9a-f]{48})$)");
    std::smatch match;
    if (!std::regex_match(addressLine_, match, address)) {
        error_ = "kestrow serve printed no address line (it printed \"" + addressLine_ + "\"; on its error stream \"" +
                 Errors() + "\")";
        return;
    }
    port_ = std::stoi(match[1]);
    token_ = match[2];
}

ServedProcess::~ServedProcess() { End(SIGTERM); }

void ServedProcess::End(int signal)
{
    // There is nothing to signal when spawning failed or the child is already reaped; waitpid
    // blocks until the signalled child has exited.
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
}

std::string ServedProcess::Errors()
{
    std::string text;
    char buffer[4096];
    // At most five reads of up to 4096 bytes, each after a wait of up to 100 ms, so this returns
    // in about half a second even while the server keeps writing.
    for (int i = 0; i < 5 && err_.Valid(); ++i) {
        pollfd fd = {err_.Get(), POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) break;
        const ssize_t n = ::read(err_.Get(), buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool ServedProcess::Running()
{
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // Once reaped, its id may be another process's: it is not signalled again.
    reaped_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
    return !reaped_;
}

void ServedProcess::Kill() { End(SIGKILL); }

std::unique_ptr<httplib::Client> ServedProcess::Client(bool keepAlive) const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_keep_alive(keepAlive);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60, 0);
    return client;
}

}  // namespace kestrow::serve
