#include "image/ImageOpen.h"

#include "editor/Document.h"
#include "files/InputFile.h"
#include "files/SystemReason.h"
#include "image/ImageError.h"
#include "image/VipsStart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// An image file opened for reading once it has passed the checks every
// input file passes (no folder, device or pipe). libvips reads it through
// this descriptor, so what it reads is the file that was checked.
class CheckedImageFile {
public:
    explicit CheckedImageFile(const std::string& path)
    {
        const std::string problem = files::InputFileProblem(path);
        if (!problem.empty()) throw CannotRead(path, problem);
        // Not blocking: should a pipe have taken the file's place meanwhile,
        // opening it does not wait for a writer, and it is refused below.
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor_ < 0) throw CannotRead(path, files::SystemReason(errno));
        struct stat info;
        if (::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(descriptor_);
            throw CannotRead(path, "not a regular file");
        }
    }
    ~CheckedImageFile() { ::close(descriptor_); }
    CheckedImageFile(const CheckedImageFile&) = delete;
    CheckedImageFile& operator=(const CheckedImageFile&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    static ImageError CannotRead(const std::string& path, const std::string& why)
    {
        return ImageError(ImageError::Kind::BadInput, "cannot read " + path + ": " + why);
    }

    int descriptor_ = -1;
};

// The chunks a PNG may hold before its image data that are looked through
// for pHYs: their headers only, 8 bytes each, so a file of endless small
// chunks costs no more than this.
constexpr int kMostPngChunksProbed = 4096;

// Reads exactly `size` bytes at `offset`; false at the end or on an error.
bool ReadAt(int descriptor, void* buffer, size_t size, off_t offset)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, bytes, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

// Whether a PNG file holds a pHYs chunk before its image data. libvips
// reports 1 pixel per millimetre both for such a chunk and for none.
bool PngStatesResolution(int descriptor)
{
    off_t offset = 8;  // past the signature
    for (int chunks = 0; chunks < kMostPngChunksProbed; ++chunks) {
        unsigned char chunk[8];
        if (!ReadAt(descriptor, chunk, sizeof chunk, offset)) return false;
        const uint32_t length = uint32_t(chunk[0]) << 24 | uint32_t(chunk[1]) << 16 | uint32_t(chunk[2]) << 8 | chunk[3];
        const std::string type(reinterpret_cast<const char*>(chunk) + 4, 4);
        if (type == "pHYs") return true;
        if (type == "IDAT" || type == "IEND") return false;
        offset += off_t(sizeof chunk) + off_t(length) + 4;  // the header, the data and the checksum
    }
    return false;
}

double FileResolution(const vips::VImage& image, const std::string& format, int descriptor)
{
    const double ppi = image.xres() * kMillimetresPerInch;
    // libvips's 1 pixel per millimetre is also what it says when a file states nothing.
    const bool stated = format == "png" ? PngStatesResolution(descriptor)
                                        : image.xres() != 1.0 || image.get_typeof("resolution-unit") != 0;
    if (!stated || !(ppi >= kMinResolution && ppi <= kMaxResolution)) return 72.0;
    return ppi;
}

// The image's header, read through a source of its own (libvips keeps a
// duplicate of the descriptor for decoding the pixels later).
vips::VImage LoadHeader(const CheckedImageFile& file, VipsAccess access = VIPS_ACCESS_RANDOM)
{
    vips::VSource source = vips::VSource::new_from_descriptor(file.Descriptor());
    return vips::VImage::new_from_source(
        source, "", vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR)->set("access", access));
}

// Whether the image's EXIF orientation asks to turn or flip it.
bool NeedsTurning(const vips::VImage& image)
{
    return image.get_typeof(VIPS_META_ORIENTATION) != 0 && image.get_int(VIPS_META_ORIENTATION) > 1;
}

}  // namespace

OpenedImage OpenImage(const std::string& path, const OpenOptions& options)
{
    StartVips();
    const CheckedImageFile file(path);
    vips::VImage image;
    try {
        image = LoadHeader(file, options.readOnce ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM);
        // Turning an image reads it out of order.
        if (options.readOnce && NeedsTurning(image)) image = LoadHeader(file);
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

    OpenedImage opened{image.autorot(), FileResolution(image, format, file.Descriptor()), format};
    if (options.ppi) opened.ppi = *options.ppi;
    return opened;
}

std::string DecodeProblem(const std::string& path)
{
    StartVips();
    try {
        const CheckedImageFile file(path);
        (void)LoadHeader(file).avg();
        return "";
    } catch (const ImageError& error) {
        return error.what();
    } catch (const vips::VError& error) {
        vips_error_clear();
        return FirstLine(error.what());
    }
}

}  // namespace kestrow::host
