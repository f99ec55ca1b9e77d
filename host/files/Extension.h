// The extension of a file's name in lower case, which says its image format.
#pragma once

#include "model/AsciiCase.h"

#include <filesystem>
#include <string>

namespace kestrow::files {

// "Photo.JPG" and "a/b.Photo.jpg" give "jpg"; a name without a dot after its
// first character (".png", "README") gives "".
inline std::string LowerExtension(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension.empty() ? "" : host::AsciiLower(extension.substr(1));
}

}  // namespace kestrow::files
