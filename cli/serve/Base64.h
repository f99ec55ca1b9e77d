// Base64 (RFC 4648, with padding): how a worker hands image bytes to the
// server inside a JSON line.
#pragma once

#include <optional>
#include <string>

namespace kestrow::serve {

std::string Base64Encode(const std::string& bytes);
// The bytes, or nothing for a text that is not padded base64.
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace kestrow::serve
