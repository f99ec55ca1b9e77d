/*
 * Encodes a module's icons as PNG on demand and caches each outcome by id, misses included, under
 * mutex_. Each id is therefore looked up and encoded only once. Png encodes the icon's largest
 * image only when its RGBA buffer holds exactly width × height × 4 bytes. When the module cannot
 * be opened, source_ is null and every id caches nothing.
 */
#include "serve/ModuleIcons.h"

#include "image/VipsStart.h"

#include <vips/vips8>

#include <glib.h>

namespace kestrow::serve {
namespace {

const resources::IconImage* LargestOf(const resources::Icon& icon)
{
    const resources::IconImage* best = nullptr;
    for (const resources::IconImage& image : icon.images) {
        if (image.width <= 0 || image.height <= 0) continue;
        const auto area = [](const resources::IconImage& i) { return static_cast<long>(i.width) * i.height; };
        // The largest area wins; a tie goes to the higher bitCount, and a full tie to the earlier
        // image. Example: 32×32 at 8 bits beats 16×16 at 32 bits. Images of zero or negative size
        // are skipped, so an icon with none gives null.
        if (!best || area(image) > area(*best) || (area(image) == area(*best) && image.bitCount > best->bitCount))
            best = &image;
    }
    return best;
}

std::string EncodePng(const resources::IconImage& image)
{
    host::StartVips();
    const vips::VImage pixels = vips::VImage::new_from_memory(
        const_cast<uint8_t*>(image.rgba.data()), image.rgba.size(), image.width, image.height, 4, VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    size_t size = 0;
    pixels.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .write_to_buffer(".png", &buffer, &size);
    std::string png(static_cast<const char*>(buffer), size);
    // libvips allocated the buffer with GLib, so the bytes are copied into the string before
    // g_free.
    g_free(buffer);
    return png;
}

}  // namespace

ModuleIcons::ModuleIcons(const std::string& modulePath)
{
    std::string error;
    // A failed open leaves source_ null; its error text is not used.
    source_ = host::ModuleDialogSource::Open(modulePath, error);
}

std::optional<std::string> ModuleIcons::Png(int32_t id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto known = encoded_.find(id);
    if (known != encoded_.end()) return known->second;
    std::optional<std::string> png;
    if (source_) {
        const std::optional<resources::Icon> icon = source_->FindIcon(id);
        const resources::IconImage* image = icon ? LargestOf(*icon) : nullptr;
        if (image && image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4)
            png = EncodePng(*image);
    }
    encoded_[id] = png;
    return png;
}

}  // namespace kestrow::serve
