// The names a request may give in its Host header. A server on a loopback
// address answers only to the loopback names with its port, so that a page
// of another site whose name is made to point at 127.0.0.1 (DNS rebinding)
// is refused even before it could guess the token. A server listening
// beyond this machine can be reached by any of the machine's names, so
// there every name is taken.
#pragma once

#include <string>
#include <vector>

namespace kestrow::serve {

// 127.0.0.1, ::1 or localhost.
bool IsLoopback(const std::string& address);

class HostNames {
public:
    // Every name is taken.
    HostNames() = default;
    // For a server listening on `address` at `port`: the loopback names with
    // the port (and without it) when `address` is a loopback one.
    HostNames(const std::string& address, int port);

    bool Allowed(const std::string& host) const;
    bool TakesAny() const { return names_.empty(); }

private:
    std::vector<std::string> names_;
};

}  // namespace kestrow::serve
