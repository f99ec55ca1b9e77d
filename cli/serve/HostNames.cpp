/*
 * Builds the Host-header list: empty, so every name passes, for a non-loopback address, or else
 * each loopback name both bare and with ":port". Allowed lowercases the header and then needs an
 * exact match.
 */
#include "serve/HostNames.h"

#include "model/AsciiCase.h"

#include <algorithm>

namespace kestrow::serve {

bool IsLoopback(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

HostNames::HostNames(const std::string& address, int port)
{
    if (!IsLoopback(address)) return;
    const std::string suffix = ":" + std::to_string(port);
    // For port 8080 this adds six names, such as "localhost" and "localhost:8080", and keeps
    // "[::1]" in brackets as it appears in a Host header.
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        names_.emplace_back(name);
        names_.emplace_back(name + suffix);
    }
}

bool HostNames::Allowed(const std::string& host) const
{
    if (names_.empty()) return true;
    const std::string name = host::AsciiLower(host);  // host names are case-insensitive
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace kestrow::serve
