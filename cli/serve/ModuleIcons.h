// The module's icons as PNG files for the page's picture buttons (the anchor
// arrows): read from the module file's own resources, so no module code runs
// in the server, and each encoded once.
#pragma once

#include "dialog/ModuleDialogSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kestrow::serve {

class ModuleIcons {
public:
    // A module without resources has no icons; every Png is then nothing.
    explicit ModuleIcons(const std::string& modulePath);

    // The PNG of icon `id`'s largest image (the one with most colours among
    // equals); nothing when the module has no such icon. Throws
    // resources::ResourceError for a malformed icon.
    std::optional<std::string> Png(int32_t id);

private:
    std::shared_ptr<host::ModuleDialogSource> source_;
    std::mutex mutex_;
    std::map<int32_t, std::optional<std::string>> encoded_;
};

}  // namespace kestrow::serve
