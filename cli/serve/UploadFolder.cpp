/*
 * Makes the session's folder lazily on the first Store and names each file by a running count plus
 * the upload's lowercased extension. The whole folder is removed when the object is destroyed.
 */
#include "serve/UploadFolder.h"

#include "files/OutputFile.h"
#include "model/AsciiCase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kestrow::serve {

UploadFolder::~UploadFolder()
{
    if (folder_.empty()) return;
    // Errors are ignored: a destructor has no one to report them to.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::string> UploadFolder::Store(const std::string& name, const std::string& bytes, std::string& error)
{
    if (folder_.empty()) {
        const char* temp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the X's and creates the
        // folder.
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/kestrow-upload-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            error = std::string("cannot make a folder for uploads: ") + std::strerror(errno);
            return std::nullopt;
        }
        folder_ = pattern;
    }
    // The page's name gives only the extension: nothing it holds reaches a path.
    const size_t dot = name.rfind('.');
    const std::string extension = host::AsciiLower(name.substr(dot + 1));
    // Example: the third upload, named "Photo.JPG", becomes upload-3.jpg. The count rises even
    // when a store fails, so a name is never reused, and O_EXCL refuses any file already there.
    const std::string path = folder_ + "/upload-" + std::to_string(++count_) + "." + extension;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::string("cannot store the upload: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (!files::WriteAll(fd, bytes)) {
        error = std::string("cannot store the upload: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return std::nullopt;
    }
    // close is checked too, since a write error may only show there; each failure removes the
    // partial file.
    if (::close(fd) != 0) {
        error = std::string("cannot store the upload: ") + std::strerror(errno);
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return path;
}

void UploadFolder::Discard(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace kestrow::serve
