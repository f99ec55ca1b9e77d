// The folder a server shows: the images in it, and the names a browser asks
// for turned into files that are surely inside it. A name is refused when it
// is absolute, climbs with "..", or leads (through a symbolic link) to a file
// outside the folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrow::serve {

class ImageFolder {
public:
    // Throws std::runtime_error when `path` is not a readable folder.
    explicit ImageFolder(const std::string& path);

    // The folder's real path, without a trailing slash.
    const std::string& Root() const { return root_; }

    // The names of the regular files at the folder's top level (after
    // following links that stay inside it) whose extension is an image's,
    // in byte order.
    std::vector<std::string> ImageNames() const;

    // The real path of the regular file `name` names inside the folder, or
    // nothing with the reason: `missing` is set when the name is acceptable
    // but no such file exists.
    struct Resolution {
        std::optional<std::string> path;
        std::string error;
        bool missing = false;
    };
    Resolution Resolve(const std::string& name) const;

    // Where an image saved as `name` goes: a plain file name at the folder's
    // top level (no folder part, not hidden) with an extension the editor
    // saves (.png, .jpg, .jpeg, .tif, .tiff, .webp), that is nothing yet or
    // a regular file, not a link. Nothing, with the reason, for any other.
    Resolution Output(const std::string& name) const;

    // Where a batch puts its outputs: the folder `name` at the folder's top
    // level, one plain name (no folder part, not "." or "..", not hidden)
    // that is nothing yet or a folder, not a link. Nothing, with the
    // reason, for any other.
    Resolution BatchFolder(const std::string& name) const;

    // ImageNames, each file once: of two names for one file (a link inside
    // the folder and its target), the target's.
    std::vector<std::string> DistinctImageNames() const;

private:
    std::string root_;
};

}  // namespace kestrow::serve
