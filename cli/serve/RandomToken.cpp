/*
 * Reads random bytes from /dev/urandom and writes each one as two lowercase hex digits, so the
 * text is twice the byte count. SameToken compares two tokens without stopping at their first
 * difference.
 */
#include "serve/RandomToken.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kestrow::serve {

std::string RandomToken(size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot open /dev/urandom: ") + std::strerror(errno));
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::read(fd, random.data() + done, bytes - done);
        // A read interrupted by a signal is retried; any other failure, or end of file before all
        // bytes arrive, closes the descriptor and throws.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot read /dev/urandom");
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (const unsigned char byte : random) {
        // High nibble first: the byte 0xa7 gives "a7".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

bool SameToken(const std::string& given, const std::string& expected)
{
    // A length mismatch is recorded up front, and the loop still walks all of expected, reading 0
    // past the end of given; an empty expected token never matches.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0 && !expected.empty();
}

}  // namespace kestrow::serve
