// Where a session keeps the images a page uploads: a private temporary
// folder of its own (mode 0700), made on the first upload and removed with
// everything in it when the session ends. Uploads never go into the served
// folder.
#pragma once

#include <optional>
#include <string>

namespace kestrow::serve {

class UploadFolder {
public:
    UploadFolder() = default;
    ~UploadFolder();
    UploadFolder(const UploadFolder&) = delete;
    UploadFolder& operator=(const UploadFolder&) = delete;

    // Writes `bytes` as a new file named after `name`'s extension; its path,
    // or nothing with `error`.
    std::optional<std::string> Store(const std::string& name, const std::string& bytes, std::string& error);
    // Removes a file Store made (one that turned out not to be an image).
    void Discard(const std::string& path);

private:
    std::string folder_;
    int count_ = 0;
};

}  // namespace kestrow::serve
