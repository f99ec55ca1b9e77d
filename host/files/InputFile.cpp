#include "files/InputFile.h"

#include "files/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace kestrow::files {
namespace {

namespace fs = std::filesystem;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why a file of this kind is not read; empty for a regular file. A pipe's
// reason says how to read one where standard input can be read instead.
std::string RefusedKind(fs::file_type type, bool standardInputRead)
{
    switch (type) {
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "a folder, not a file";
    case fs::file_type::character:
    case fs::file_type::block: return "a device, not a regular file";
    case fs::file_type::fifo:
        return standardInputRead ? "a pipe, not a regular file (give - to read standard input)"
                                 : "a pipe, not a regular file";
    case fs::file_type::socket: return "a socket, not a regular file";
    default: return "not a regular file";
    }
}

// Reads at most limit + 1 bytes, so that a longer stream shows without
// being read to its end.
InputFile ReadStream(std::FILE* stream, size_t limit)
{
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= limit) {
        const size_t wanted = std::min(sizeof buffer, limit + 1 - bytes.size());
        const size_t got = std::fread(buffer, 1, wanted, stream);
        bytes.append(buffer, got);
        if (got < wanted) break;
    }
    if (std::ferror(stream)) return {std::nullopt, SystemReason(errno)};
    if (bytes.size() > limit) return {std::nullopt, "larger than " + LimitText(limit)};
    return {std::move(bytes), ""};
}

// What InputFileProblem says; `standardInputRead` as for RefusedKind.
std::string LookAt(const std::string& path, bool standardInputRead)
{
    if (path.empty()) return "no file name given";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // In the same words on every system.
    if (status.type() == fs::file_type::not_found) return "no such file or directory";
    if (error) return SystemReason(error);
    return RefusedKind(status.type(), standardInputRead);
}

}  // namespace

std::string LimitText(size_t limit)
{
    if (limit % kMebibyte == 0) return std::to_string(limit / kMebibyte) + " MiB";
    return std::to_string(limit) + " bytes";
}

std::string InputFileProblem(const std::string& path) { return LookAt(path, false); }

InputFile ReadInputFile(const std::string& path, size_t limit)
{
    if (path == "-") return ReadStream(stdin, limit);
    // The kind is known before opening: opening a pipe would wait for a writer.
    const std::string problem = LookAt(path, true);
    if (!problem.empty()) return {std::nullopt, problem};
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (!error && size > limit) return {std::nullopt, "larger than " + LimitText(limit)};

    errno = 0;
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return {std::nullopt, errno != 0 ? SystemReason(errno) : "cannot open the file"};
    return ReadStream(file.get(), limit);
}

}  // namespace kestrow::files
