#include "serve/HostNames.h"

#include <algorithm>
#include <cctype>

namespace kestrow::serve {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool IsLoopback(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

HostNames::HostNames(const std::string& address, int port)
{
    if (!IsLoopback(address)) return;
    const std::string suffix = ":" + std::to_string(port);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        names_.emplace_back(name);
        names_.emplace_back(name + suffix);
    }
}

bool HostNames::Allowed(const std::string& host) const
{
    if (names_.empty()) return true;
    const std::string name = Lower(host);  // host names are case-insensitive
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace kestrow::serve
