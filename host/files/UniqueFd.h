// A POSIX file descriptor owned by one object and closed when it goes, and
// a pipe made of two of them. Every pipe here is close-on-exec, so that a
// program started later never inherits an end and holds it open.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace kestrow::files {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The descriptor, no longer closed by this object.
    int Release() { return std::exchange(fd_, -1); }
    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    UniqueFd read, write;

    // False with errno set when the system has no pipe to give.
    static bool Open(Pipe& pipe)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        pipe.read = UniqueFd(fds[0]);
        pipe.write = UniqueFd(fds[1]);
        return true;
    }
};

}  // namespace kestrow::files
