// A failure to read or write an image file, with one line that says why and
// names the file.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::host {

class ImageError : public std::runtime_error {
public:
    enum class Kind {
        BadInput,    // the file named is missing, not an image, too big, or corrupt
        BadRequest,  // the request cannot be met as asked (a format, an existing output)
        Failed,      // writing failed for a reason outside the request
    };
    ImageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace kestrow::host
