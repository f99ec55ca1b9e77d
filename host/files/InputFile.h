// Reading a file the editor or the command is given. Only a regular file is
// read, or standard input for "-", and never more than a limit: a folder, a
// device, a pipe without end or a huge file is refused with a reason
// instead of hanging or filling the memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kestrow::files {

constexpr size_t kMebibyte = size_t{1} << 20;
// Session files and dialog scripts.
constexpr size_t kScriptLimit = 16 * kMebibyte;
// Module and compiled resource files read for their resources.
constexpr size_t kResourceFileLimit = 64 * kMebibyte;

struct InputFile {
    std::optional<std::string> bytes;
    std::string error;  // when there are no bytes: why, e.g. "a folder, not a file", "larger than 16 MiB"
};

// The whole file at `path`, or all of standard input for "-".
InputFile ReadInputFile(const std::string& path, size_t limit);

// Why the file at `path` is not one to read, found without opening it (a
// pipe would wait for a writer): empty for a regular file; else the words
// ReadInputFile uses ("no such file or directory", "a folder, not a file"),
// but for the hint to give - for standard input, which such inputs do not
// take. For inputs read elsewhere, in pieces, such as images.
std::string InputFileProblem(const std::string& path);

// "16 MiB", or a number of bytes where the limit is no whole number of MiB.
std::string LimitText(size_t limit);

}  // namespace kestrow::files
