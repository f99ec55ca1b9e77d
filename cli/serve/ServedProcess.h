// `kestrow serve FOLDER --port 0` started as a child process, as the server
// tests and the serve benchmark drive it: the address line it printed, the
// port and token read from it, what it wrote to its error stream, and its
// stop (SIGTERM, then waiting for it) when the object goes. Not part of the
// command.
#pragma once

#include "files/UniqueFd.h"

#include <httplib.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrow::serve {

class ServedProcess {
public:
    // Starts `command` serve `folder` --port 0 `options`... and waits up to
    // 20 seconds for its address line; Error() says why when there is no
    // port afterwards.
    ServedProcess(const std::string& command, const std::string& folder, const std::vector<std::string>& options = {});
    ~ServedProcess();
    ServedProcess(const ServedProcess&) = delete;
    ServedProcess& operator=(const ServedProcess&) = delete;

    bool Started() const { return port_ != 0; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    const std::string& Token() const { return token_; }
    const std::string& AddressLine() const { return addressLine_; }

    // What the server wrote to its error stream since the last call, read
    // without waiting long.
    std::string Errors();
    bool Running();
    // Ends the server with SIGKILL, as a crash or kill -9 would, and reaps it.
    void Kill();

    // A client of the server, without the token; `keepAlive` keeps its
    // connection open between requests, as a browser does.
    std::unique_ptr<httplib::Client> Client(bool keepAlive = false) const;

private:
    // Sends `signal` and waits for the server's end, once.
    void End(int signal);

    pid_t pid_ = -1;
    bool reaped_ = false;
    files::UniqueFd out_;
    files::UniqueFd err_;
    int port_ = 0;
    std::string token_;
    std::string addressLine_;
    std::string error_;
};

}  // namespace kestrow::serve
