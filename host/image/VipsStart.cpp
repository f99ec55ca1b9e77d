#include "image/VipsStart.h"

#include <vips/vips8>

#include <stdexcept>

namespace kestrow::host {

void StartVips()
{
    static const bool started = [] {
        if (VIPS_INIT("kestrow") != 0) throw std::runtime_error("libvips could not start: " + std::string(vips_error_buffer()));
        vips_cache_set_max(0);
        // Problems reach the user as one line from the caller; libvips's own
        // warnings (a truncated file, a missing tag) would only repeat them.
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)started;
}

}  // namespace kestrow::host
