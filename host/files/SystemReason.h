// The system's reason for a failed file operation, in the words the
// command's one-line errors use ("no such file or directory").
#pragma once

#include <string>
#include <system_error>

namespace kestrow::files {

std::string SystemReason(int errorNumber);
std::string SystemReason(const std::error_code& error);

}  // namespace kestrow::files
