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

// Writes every byte to the open descriptor `fd` (a file or a pipe), going on
// after interruptions and short writes; false, with errno set, when it cannot.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kestrow::files
