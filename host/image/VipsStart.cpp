#include "image/VipsStart.h"

#include <vips/vips8>

#include <stdexcept>

namespace kestrow::host {

void StartVips()
{
    static const bool started = [] {
        if (VIPS_INIT("kestrow") != 0) throw std::runtime_error("libvips could not start: " + std::string(vips_error_buffer()));
        vips_cache_set_max(0);
        return true;
    }();
    (void)started;
}

}  // namespace kestrow::host
