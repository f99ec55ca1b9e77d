/*
 * Starts a server as a child process with its standard output on a pipe, reads the first line it
 * prints to learn its port and token, and makes HTTP clients that send that token. On any failure
 * the constructor puts a reason in error_ and leaves port_ at zero, which Started() reports. The
 * destructor sends SIGTERM to the child, waits for it, and closes the pipe's read end. RunProgram
 * spawns a program that shares our descriptors and waits for its exit status.
 */
#include "ServedKestrow.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>

// Passed to posix_spawn so that the child gets this process's environment.
extern char** environ;

namespace kestrow::bench {
namespace {

// posix_spawn of `words`, with `actions` for its descriptors; -1 when it fails.
pid_t Spawn(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions)
{
    // argv points into the strings of `words`, so `words` must outlive the spawn call, and
    // posix_spawn needs the trailing null.
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so words[0] must be a path to the program.
    return ::posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace

ServedKestrow::ServedKestrow(const std::string& command, const std::string& folder)
{
    int out[2];
    // With close-on-exec on both ends, only the dup2 copy that becomes the child's standard output
    // survives exec, because dup2 clears that flag on its target.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_ = Spawn({command, "serve", folder, "--port", "0"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed just above, so read returns end of file once the child's
    // output closes.
    out_ = out[0];
    if (pid_ < 0) {
        error_ = "cannot start " + command;
        return;
    }
    // The first line on standard output is the address, with the token.
    std::string text;
    // Polling in 200 ms steps lets the loop notice the deadline. It ends at the first newline, at
    // end of file or a read error, or after 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd = {out_, POLLIN, 0};
        if (::poll(&fd, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    // With no newline, find gives npos and the whole text is taken. Bytes after the newline are
    // dropped.
    const std::string line = text.substr(0, text.find('\n'));
    static const std::regex address(R"(^kestrow: serving .* at http://[^/]+:(\d+)/\?token=([0-9a-f]+)$)");
    std::smatch match;
    if (!std::regex_match(line, match, address)) {
        error_ = "kestrow serve printed no address line (it printed \"" + line + "\")";
        return;
    }
    port_ = std::stoi(match[1]);
    token_ = match[2];
}

ServedKestrow::~ServedKestrow()
{
    // pid_ stays -1 when the spawn failed. waitpid blocks until the child has ended and reaps it.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
}

std::unique_ptr<httplib::Client> ServedKestrow::Client(bool keepAlive) const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_keep_alive(keepAlive);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60, 0);
    client->set_default_headers({{"X-Kestrow-Token", token_}});
    return client;
}

int RunProgram(const std::vector<std::string>& words)
{
    const pid_t pid = Spawn(words, nullptr);
    if (pid < 0) return -1;
    int status = 0;
    // Returns -1 when waitpid fails or the child did not exit normally, for example when a signal
    // ended it.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kestrow::bench
