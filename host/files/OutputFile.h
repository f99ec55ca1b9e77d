// Writing a file the command is asked for: the bytes go to a temporary file
// beside the target, which is renamed into place once it is complete, so a
// failed write never leaves half a file where an earlier one was.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::files {

// Writes `bytes` to `path`; returns why it could not, e.g. "no such folder",
// "a folder, not a file", "permission denied", or an empty text.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace kestrow::files
