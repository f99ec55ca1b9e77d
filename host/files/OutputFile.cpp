/*
 * Checks the target, follows a symbolic link to the file it names, writes into a temporary file in
 * the same folder and renames it over the target. Any failure removes the temporary file and
 * returns the system's reason. On POSIX the temporary name is a hidden mkstemp name; on Windows it
 * is the target's name with the process id.
 */
#include "files/OutputFile.h"

#include "files/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrow::files {
namespace {

namespace fs = std::filesystem;

// Why the target cannot be written, found before anything is made.
std::string TargetProblem(const fs::path& target)
{
    if (target.empty()) return "no file name given";
    if (!target.has_filename()) return "a folder, not a file";
    std::error_code error;
    // A bare name such as "out.png" has no parent, so the current folder is checked.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::file_status place = fs::status(folder, error);
    if (place.type() == fs::file_type::not_found) return "no such folder";
    if (error) return SystemReason(error);
    if (place.type() != fs::file_type::directory) return folder.string() + " is not a folder";
    const fs::file_status existing = fs::status(target, error);
    if (existing.type() == fs::file_type::directory) return "a folder, not a file";
    // An existing regular file may be replaced; a device, pipe or socket is refused.
    if (existing.type() != fs::file_type::not_found && existing.type() != fs::file_type::regular)
        return "not a regular file";
    return "";
}

#ifdef _WIN32

int OpenTemporary(std::string& name, const fs::path& target)
{
    // With _O_EXCL the open fails when a file of this fixed name already exists, such as one left
    // behind under the same process id.
    name = target.string() + ".kestrow-" + std::to_string(_getpid());
    return _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int WriteSome(int fd, const char* data, size_t size) { return _write(fd, data, static_cast<unsigned>(size)); }
int CloseFile(int fd) { return _close(fd); }
bool ReplaceWith(const std::string& temporary, const fs::path& target)
{
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) errno = error.value();
    return !error;
}

#else

int OpenTemporary(std::string& name, const fs::path& target)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return fd;
    name = pattern;
    // As any new file the user makes, not only readable by its owner.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}
ssize_t WriteSome(int fd, const char* data, size_t size) { return write(fd, data, size); }
int CloseFile(int fd) { return close(fd); }
bool ReplaceWith(const std::string& temporary, const fs::path& target)
{
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

#endif

}  // namespace

bool WriteAll(int fd, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const auto written = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written == 0) {
            errno = EIO;
            return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes)
{
    fs::path target(path);
    std::string problem = TargetProblem(target);
    if (!problem.empty()) return problem;
    // A link is followed: the file it names is replaced, the link stays.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        // weakly_canonical resolves the links in the path; if it fails, the link's own path is
        // kept and checked again.
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) target = resolved;
        problem = TargetProblem(target);
        if (!problem.empty()) return problem;
    }

    std::string temporary;
    const int fd = OpenTemporary(temporary, target);
    if (fd < 0) return SystemReason(errno);
    int failure = WriteAll(fd, bytes) ? 0 : errno;
    // The close is checked too, since a deferred write error may only show there; only the first
    // failure's errno is kept.
    if (CloseFile(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && !ReplaceWith(temporary, target)) failure = errno;
    if (failure == 0) return "";
    std::remove(temporary.c_str());
    return SystemReason(failure);
}

}  // namespace kestrow::files
