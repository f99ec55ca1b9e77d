// PNG files of rendered pictures, written and read through cairo.
#include "render/Picture.h"

#include "files/OutputFile.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>

namespace kestrow::render {
namespace {

// Lets SurfacePtr destroy a cairo surface when it goes out of scope, so each throw below still
// releases the surfaces already made.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// On failure cairo returns a surface in an error state, not null, so its status is what has to be
// checked.
void Check(cairo_surface_t* surface, const std::string& what)
{
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw RenderError(what + ": " + cairo_status_to_string(status));
}

// The write callback for cairo's PNG encoder. It appends each chunk of encoded bytes to the
// std::string passed as closure and never reports a failure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void WritePng(const Picture& picture, const std::string& path)
{
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    Check(surface.get(), "cannot make a picture to write " + path);
    // The surface is flushed before its pixel memory is written directly and marked dirty
    // afterwards, as cairo requires around direct access.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Rows are copied one at a time because cairo's stride may exceed width times 4, while Picture
    // packs 4-byte pixels with no row padding.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &picture.pixels[static_cast<size_t>(y) * picture.width],
                    static_cast<size_t>(picture.width) * 4);
    cairo_surface_mark_dirty(surface.get());
    // Encoded in memory first, so that a file that cannot be written is
    // reported with the system's reason and never left half written.
    std::string png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &png);
    if (status != CAIRO_STATUS_SUCCESS)
        throw RenderError("cannot write " + path + ": " + cairo_status_to_string(status));
    const std::string failure = files::WriteOutputFile(path, png);
    if (!failure.empty()) throw RenderError("cannot write " + path + ": " + failure);
}

Picture ReadPng(const std::string& path)
{
    SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
    Check(surface.get(), "cannot read " + path);
    SurfacePtr converted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface.get()),
                                                    cairo_image_surface_get_height(surface.get())));
    Check(converted.get(), "cannot read " + path);
    // Painting with the SOURCE operator replaces the pixels rather than blending with them. It
    // copies the decoded PNG, whatever its format, into an ARGB32 surface, so the rows below can
    // be read as 4 bytes per pixel.
    cairo_t* context = cairo_create(converted.get());
    cairo_set_source_surface(context, surface.get(), 0, 0);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_flush(converted.get());

    Picture picture;
    picture.width = cairo_image_surface_get_width(converted.get());
    picture.height = cairo_image_surface_get_height(converted.get());
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const unsigned char* data = cairo_image_surface_get_data(converted.get());
    const int stride = cairo_image_surface_get_stride(converted.get());
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * picture.width], data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(picture.width) * 4);
    return picture;
}

}  // namespace kestrow::render
