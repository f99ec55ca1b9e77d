/*
 * Makes the page's scaled-down preview, either from a canvas's libvips pipeline or straight from
 * the document's source file. Both paths end in one encoder, which converts to 8-bit sRGB and
 * writes JPEG or PNG into memory. Format choice, flattening and buffer ownership live only in
 * Encode, so both paths yield the same kinds of bytes.
 */
#include "serve/DocumentPreview.h"

#include <glib.h>

#include <memory>

namespace kestrow::serve {

namespace {

PreviewImage Encode(vips::VImage image, const std::string& format)
{
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
    // "auto" picks JPEG only for images without alpha; any format other than "jpeg" or "auto"
    // gives PNG.
    const bool jpeg = format == "jpeg" || (format == "auto" && !image.has_alpha());
    // JPEG holds no alpha, so transparent areas are flattened onto white first.
    if (jpeg && image.has_alpha())
        image = image.flatten(vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}));
    void* buffer = nullptr;
    size_t size = 0;
    image.write_to_buffer(jpeg ? ".jpg" : ".png", &buffer, &size,
                          jpeg ? vips::VImage::option()->set("Q", 85) : vips::VImage::option()->set("compression", 3));
    // The buffer comes from libvips through glib; owned frees it with g_free when Encode returns,
    // after its bytes are copied into the result string.
    std::unique_ptr<void, decltype(&g_free)> owned(buffer, &g_free);
    return {std::string(static_cast<const char*>(buffer), size), jpeg ? "image/jpeg" : "image/png"};
}

}  // namespace

PreviewImage PreviewBytes(const host::PixelCanvas& canvas, int box, const std::string& format)
{
    // Width and height are both box with size DOWN: the image fits inside box x box keeping its
    // aspect and is never enlarged, so a 4000x3000 canvas at box 1024 becomes 1024x768.
    return Encode(canvas.Pixels().thumbnail_image(
                      box, vips::VImage::option()->set("height", box)->set("size", VIPS_SIZE_DOWN)),
                  format);
}

PreviewImage PreviewBytesOfFile(const std::string& path, int box, const std::string& format)
{
    // Oriented as on opening: thumbnail applies the EXIF orientation too.
    // A truncated file fails here as it does when its pipeline is computed,
    // never shows as a half-grey picture.
    return Encode(vips::VImage::thumbnail(path.c_str(), box,
                                          vips::VImage::option()
                                              ->set("height", box)
                                              ->set("size", VIPS_SIZE_DOWN)
                                              ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)),
                  format);
}

}  // namespace kestrow::serve
