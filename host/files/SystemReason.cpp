#include "files/SystemReason.h"

#include <cctype>
#include <cstring>

namespace kestrow::files {
namespace {

// Messages of the C library start with a capital; in the middle of a line
// they read better without it.
std::string Lowered(std::string text)
{
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::string SystemReason(int errorNumber) { return Lowered(std::strerror(errorNumber)); }

std::string SystemReason(const std::error_code& error) { return Lowered(error.message()); }

}  // namespace kestrow::files
