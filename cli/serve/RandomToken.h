// Secrets of the server: the token every API request carries and the
// names of sessions, read from the system's random source.
#pragma once

#include <cstddef>
#include <string>

namespace kestrow::serve {

// `bytes` random bytes from /dev/urandom as lowercase hexadecimal; throws
// std::runtime_error when the random source cannot be read.
std::string RandomToken(size_t bytes);

// Compares a token given by a client with the right one in a time that does
// not depend on where they first differ.
bool SameToken(const std::string& given, const std::string& expected);

}  // namespace kestrow::serve
