/*
 * Writes an image to a path whose extension picks the format. SaveImage checks the name, an
 * existing file and JPEG alpha before writing anything. It brings 16-bit data down to 8 bits for
 * JPEG and WebP, records the resolution, and calls the libvips saver named after the format with a
 * temporary file beside the target as its output. TemporaryFile then moves that file into place;
 * its destructor unlinks it unless the move succeeded, so an exception thrown at any step after it
 * is made leaves no temporary behind.
 */
#include "image/ImageSave.h"

#include "files/TemporaryName.h"
#include "image/ImageError.h"
#include "image/VipsStart.h"
#include "files/Extension.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrow::host {
namespace {

// libvips keeps resolution in pixels per millimetre: 72 ppi is 72 / 25.4, about 2.835.
constexpr double kMillimetresPerInch = 25.4;

using files::LowerExtension;

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat rather than stat, so a dangling symbolic link at the path still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

ImageError Failed(const std::string& path, const std::string& why)
{
    return ImageError(ImageError::Kind::Failed, "cannot write " + path + ": " + why);
}

// A temporary file beside `path`, with the same name behind a unique prefix;
// removed when this goes out of scope unless it was taken into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path)
    {
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string pattern = folder + files::TemporaryPattern(name);
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkstemps keeps the last name.size() + 1 characters of the pattern as they are and
        // replaces the six X's before them, so the pattern must end that way.
        const int fd = mkstemps(buffer.data(), static_cast<int>(name.size() + 1));
        if (fd < 0) throw Failed(path, std::string("cannot make a temporary file beside it: ") + std::strerror(errno));
        // Created 0600; a saved image gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        close(fd);
        path_.assign(buffer.data());
    }
    ~TemporaryFile()
    {
        if (!path_.empty()) unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // Moves the file to `target`: replacing it, or only when it does not exist.
    void Place(const std::string& target, bool replace)
    {
        if (replace) {
            if (rename(path_.c_str(), target.c_str()) != 0) throw Failed(target, std::strerror(errno));
        } else {
            // link fails with EEXIST when the target exists, so a file that appeared after
            // SaveImage's own check is still not replaced; on success the temporary name is
            // removed.
            if (link(path_.c_str(), target.c_str()) != 0) {
                if (errno == EEXIST)
                    throw ImageError(ImageError::Kind::BadRequest, target + " exists; pass --overwrite to replace it");
                throw Failed(target, std::strerror(errno));
            }
            unlink(path_.c_str());
        }
        // An empty path tells the destructor that the file now belongs to the target.
        path_.clear();
    }

private:
    std::string path_;
};

}  // namespace

std::string SaveFormatOf(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == "png") return "png";
    if (extension == "jpg" || extension == "jpeg") return "jpeg";
    if (extension == "tif" || extension == "tiff") return "tiff";
    if (extension == "webp") return "webp";
    return "";
}

vips::VImage InFormatDepth(const vips::VImage& image, const std::string& format)
{
    // Only 16-bit data headed for JPEG or WebP changes; 8-bit images and every other format pass
    // through untouched.
    if ((format != "jpeg" && format != "webp") || image.format() != VIPS_FORMAT_USHORT) return image;
    VipsInterpretation space = image.interpretation();
    if (space == VIPS_INTERPRETATION_RGB16) space = VIPS_INTERPRETATION_sRGB;
    if (space == VIPS_INTERPRETATION_GREY16) space = VIPS_INTERPRETATION_B_W;
    // The shift keeps the high byte: 65535 becomes 255 and 0x1234 becomes 0x12.
    return (image >> 8).cast(VIPS_FORMAT_UCHAR).copy(vips::VImage::option()->set("interpretation", space));
}

void SaveImage(const vips::VImage& image, const std::string& path, const SaveOptions& options)
{
    StartVips();
    const std::string format = SaveFormatOf(path);
    if (format.empty())
        throw ImageError(ImageError::Kind::BadRequest,
                         "cannot save " + path + ": the name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp");
    // Checked before any work so the user hears of it early; Place checks again when the file is
    // linked into place.
    if (!options.overwrite && Exists(path))
        throw ImageError(ImageError::Kind::BadRequest, path + " exists; pass --overwrite to replace it");
    if (format == "jpeg" && image.has_alpha())
        throw ImageError(ImageError::Kind::BadRequest,
                         "cannot save " + path + " as JPEG: the image has transparency (choose an opaque --fill, "
                                                 "or save as PNG, TIFF or WebP)");

    TemporaryFile temporary(path);
    const double pixelsPerMillimetre = options.ppi / kMillimetresPerInch;
    vips::VImage out = InFormatDepth(image, format).copy(vips::VImage::option()->set("xres", pixelsPerMillimetre)->set("yres", pixelsPerMillimetre));
    auto* saveOptions = vips::VImage::option()->set("in", out)->set("filename", temporary.Path().c_str());
    if (options.quality && (format == "jpeg" || format == "webp")) saveOptions->set("Q", *options.quality);
    // Without an inch unit the TIFF would state pixels per centimetre, and the ppi would not read
    // back as given.
    if (format == "tiff") saveOptions->set("resunit", VIPS_FOREIGN_TIFF_RESUNIT_INCH);
    try {
        // The saver's name is the format plus "save", for example "pngsave".
        vips::VImage::call((format + "save").c_str(), saveOptions);
    } catch (const vips::VError& error) {
        std::string why = error.what();
        // Cleared so that a later error message does not carry this one's text as well.
        vips_error_clear();
        // Only the first line of libvips's message is kept, keeping the report to one line.
        if (const size_t end = why.find('\n'); end != std::string::npos) why.resize(end);
        throw Failed(path, why);
    }
    temporary.Place(path, options.overwrite);
}

}  // namespace kestrow::host
