#include "image/ImageOpen.h"

#include "editor/Document.h"
#include "image/ImageError.h"
#include "image/VipsStart.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kestrow::host {
namespace {

constexpr double kMillimetresPerInch = 25.4;

ImageError BadInput(const std::string& path, const std::string& why)
{
    return ImageError(ImageError::Kind::BadInput, path + ": " + why);
}

// The first line of libvips's message, without the trailing newline.
std::string FirstLine(const char* message)
{
    std::string text(message ? message : "");
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// The format of a loader by its name ("pngload_source" is "png").
std::string FormatOfLoader(const std::string& loader)
{
    for (const char* format : {"png", "jpeg", "tiff", "webp", "gif", "heif"})
        if (loader.rfind(format, 0) == 0) return format;
    return "";
}

// Whether a PNG file holds a pHYs chunk before its image data. libvips
// reports 1 pixel per millimetre both for such a chunk and for none.
bool PngStatesResolution(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[8];
    if (!in.read(head, sizeof head)) return false;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
        const uint32_t length = uint32_t(chunk[0]) << 24 | uint32_t(chunk[1]) << 16 | uint32_t(chunk[2]) << 8 | chunk[3];
        const std::string type(reinterpret_cast<const char*>(chunk) + 4, 4);
        if (type == "pHYs") return true;
        if (type == "IDAT" || type == "IEND") return false;
        if (!in.seekg(std::streamoff(length) + 4, std::ios::cur)) return false;
    }
}

double FileResolution(const vips::VImage& image, const std::string& format, const std::string& path)
{
    const double ppi = image.xres() * kMillimetresPerInch;
    // libvips's 1 pixel per millimetre is also what it says when a file states nothing.
    const bool stated = format == "png" ? PngStatesResolution(path)
                                        : image.xres() != 1.0 || image.get_typeof("resolution-unit") != 0;
    if (!stated || !(ppi >= kMinResolution && ppi <= kMaxResolution)) return 72.0;
    return ppi;
}

vips::VImage LoadHeader(const std::string& path)
{
    vips::VSource source = vips::VSource::new_from_file(path.c_str());
    return vips::VImage::new_from_source(source, "", vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR));
}

}  // namespace

OpenedImage OpenImage(const std::string& path, const OpenOptions& options)
{
    StartVips();
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe) throw BadInput(path, std::string("cannot read: ") + std::strerror(errno));
    }
    vips::VImage image;
    try {
        image = LoadHeader(path);
    } catch (const vips::VError& error) {
        vips_error_clear();
        throw BadInput(path, "not an image kestrow reads (PNG, JPEG, TIFF, WebP, GIF, HEIF): " + FirstLine(error.what()));
    }
    const std::string format = FormatOfLoader(image.get_typeof("vips-loader") ? image.get_string("vips-loader") : "");
    if (format.empty()) throw BadInput(path, "not an image kestrow reads (PNG, JPEG, TIFF, WebP, GIF, HEIF)");
    if (image.format() != VIPS_FORMAT_UCHAR && image.format() != VIPS_FORMAT_USHORT)
        throw BadInput(path, "only images of 8 or 16 bits a channel are read");
    if (image.bands() < 1 || image.bands() > 5) throw BadInput(path, "only images of 1 to 5 bands are read");
    // Both limits come from the header, before any pixel is decoded.
    const int64_t width = image.width(), height = image.height();
    if (width > kMaxCanvasPixels || height > kMaxCanvasPixels)
        throw BadInput(path, std::to_string(width) + "x" + std::to_string(height) +
                                 " pixels is beyond the editor's canvas limit of 300000 pixels a side");
    if (uint64_t(width) * uint64_t(height) > options.maxPixels)
        throw BadInput(path, std::to_string(width) + "x" + std::to_string(height) + " pixels is more than the " +
                                 std::to_string(options.maxPixels) + " pixels allowed (--max-pixels)");

    OpenedImage opened{image.autorot(), FileResolution(image, format, path), format};
    if (options.ppi) opened.ppi = *options.ppi;
    return opened;
}

std::string DecodeProblem(const std::string& path)
{
    StartVips();
    try {
        (void)LoadHeader(path).avg();
        return "";
    } catch (const vips::VError& error) {
        vips_error_clear();
        return FirstLine(error.what());
    }
}

}  // namespace kestrow::host
