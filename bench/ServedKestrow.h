// `kestrow serve FOLDER --port 0` started as a child process for the serve
// benchmark: the port and token it printed, clients for it, and its stop
// (SIGTERM, then waiting for it) when the object goes.
#pragma once

#include <httplib.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrow::bench {

class ServedKestrow {
public:
    // Starts the server and reads its address line; Error() says why when
    // there is no port afterwards.
    ServedKestrow(const std::string& command, const std::string& folder);
    ~ServedKestrow();
    ServedKestrow(const ServedKestrow&) = delete;
    ServedKestrow& operator=(const ServedKestrow&) = delete;

    bool Started() const { return port_ != 0; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }

    // A client sending the token on every request; `keepAlive` keeps its
    // connection open between requests, as a browser does.
    std::unique_ptr<httplib::Client> Client(bool keepAlive) const;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string token_;
    std::string error_;
};

// Runs a program to its end with its output on ours; its exit status, or -1
// when it could not start or ended by a signal.
int RunProgram(const std::vector<std::string>& words);

}  // namespace kestrow::bench
