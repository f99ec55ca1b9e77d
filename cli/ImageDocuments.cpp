/*
 * Gives the commands documents backed by image files. It declares the options for opening, fill,
 * saving and pixel limits. ImageDocuments opens image files into the editor, changes or reapplies
 * the fill of new canvas areas, and saves the pixels. It remembers, by document id, the file each
 * document came from and the fill last set, so a failed save can blame a corrupt input and
 * KeepFill can restore a fill. Built without KESTROW_HAVE_IMAGES, every image operation throws a
 * UsageError naming the missing support, except KeepFill, which does nothing, and CloseAll.
 */
#include "ImageDocuments.h"

#include "RunSupport.h"
#include "editor/CanvasFill.h"

#ifdef KESTROW_HAVE_IMAGES
#include "image/ImageError.h"
#include "image/ImageOpen.h"
#include "image/ImageSave.h"
#include "image/PixelCanvas.h"
#include "image/VipsStart.h"
#endif

#include <sys/stat.h>

#include <algorithm>
#include <ostream>

namespace kestrow::cli {
namespace {

// Marked maybe_unused because only builds without image support call it.
[[noreturn, maybe_unused]] void RefuseWithoutImages(const std::string& what)
{
    throw UsageError(what + " needs image support, which this build of kestrow was made without (KESTROW_IMAGES, libvips)");
}

[[maybe_unused]] host::CanvasFill ReadFill(const std::string& text)
{
    // An empty text means no fill was given, which yields a default-constructed CanvasFill.
    if (text.empty()) return host::CanvasFill{};
    std::string error;
    const auto fill = host::ParseCanvasFill(text, error);
    if (!fill) throw UsageError(error);
    return *fill;
}

}  // namespace

bool ImagesBuilt()
{
#ifdef KESTROW_HAVE_IMAGES
    return true;
#else
    return false;
#endif
}

bool SavesExtension([[maybe_unused]] const std::string& extension)
{
#ifdef KESTROW_HAVE_IMAGES
    // An extension containing a dot or slash is refused before the format lookup, so only a bare
    // extension such as "png" is tested, as "file.png".
    return !extension.empty() && extension.find_first_of("./") == std::string::npos &&
           !host::SaveFormatOf("file." + extension).empty();
#else
    return false;
#endif
}

void SetPixelThreads([[maybe_unused]] unsigned threads)
{
#ifdef KESTROW_HAVE_IMAGES
    host::StartVips();
    // libvips is started before its concurrency is set, and a count of zero is raised to one.
    vips_concurrency_set(static_cast<int>(std::max(threads, 1u)));
#endif
}

CLI::Option* AddFillOption(CLI::App& command, std::string& fill)
{
    return command
        .add_option("--fill", fill, "Fill of new canvas areas: #rgb, #rrggbb, #rrggbbaa, a colour name, transparent, "
                                    "edge or mirror (default: transparent with alpha, else white)")
        ->type_name("FILL");
}

CLI::Option* AddImageOptions(CLI::App& command, ImageOptions& options, bool withFiles)
{
    CLI::Option* open = nullptr;
    // --save, --fill and --ppi each need --open. Commands without files get only the quality,
    // overwrite and pixel-limit options, and the returned option is then null.
    if (withFiles) {
        open = command.add_option("--open", options.open, "Open an image file (PNG, JPEG, TIFF, WebP, GIF, HEIF) "
                                                          "as the document instead of --doc");
        command.add_option("--save", options.save, "Save the document after the run (.png, .jpg, .tif, .webp)")
            ->needs(open);
        AddFillOption(command, options.fill)->needs(open);
        command.add_option("--ppi", options.ppi, "The opened image's resolution, instead of the file's")
            ->check(CLI::Range(0.01, 1000000.0))
            ->needs(open);
    }
    command.add_option("--quality", options.quality, "JPEG and WebP quality when saving, 1 to 100")
        ->check(CLI::Range(1, 100));
    command.add_flag("--overwrite", options.overwrite, "Replace an existing output file, even the input (atomically)");
    command.add_option("--max-pixels", options.maxPixels, "Refuse images with more pixels than this")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    return open;
}

void ImageDocuments::CloseAll(host::Editor& editor)
{
    editor.host().documents.CloseAll();
    // The remembered source files are forgotten along with the documents.
    sources_.clear();
}

#ifdef KESTROW_HAVE_IMAGES

void ImageDocuments::CheckFill(const std::string& fill) { (void)ReadFill(fill); }

void ImageDocuments::Open(host::Editor& editor, const std::string& path, const std::string& fill)
{
    // The fill is parsed before the file is opened, so a bad fill is refused without reading the
    // image.
    const host::CanvasFill canvasFill = ReadFill(fill);
    host::OpenOptions options;
    options.ppi = options_.ppi;
    options.maxPixels = options_.maxPixels;
    // Edge and mirror fills read the image's border rows again, out of order.
    options.readOnce = options_.readOnce && canvasFill.kind != host::CanvasFill::Kind::Edge &&
                       canvasFill.kind != host::CanvasFill::Kind::Mirror;
    try {
        host::OpenedImage opened = host::OpenImage(path, options);
        auto pixels = std::make_shared<const host::PixelCanvas>(opened.image, canvasFill);
        const host::Document& document =
            editor.OpenDocument(opened.image.width(), opened.image.height(), opened.ppi, std::move(pixels));
        // Remembered so that a failed save can check whether this input decodes badly.
        sources_[document.Id()] = path;
    } catch (const host::ImageError& error) {
        // Messages from image errors are used as they are, while libvips errors get the path put
        // in front.
        throw UsageError(error.what());
    } catch (const vips::VError& error) {
        throw UsageError(path + ": " + error.what());
    }
}

void ImageDocuments::SetFill(host::Editor& editor, const std::string& fill)
{
    const host::CanvasFill canvasFill = ReadFill(fill);
    host::Document* document = editor.TargetDocument();
    // Only documents whose image is a PixelCanvas can take a fill; the dynamic_cast gives null for
    // every other kind.
    const auto* canvas = document ? dynamic_cast<const host::PixelCanvas*>(document->Image().get()) : nullptr;
    if (!canvas) throw UsageError("fill needs a document opened from an image file");
    document->SetImage(canvas->WithFill(canvasFill));
    // Stored as text and parsed again whenever KeepFill reapplies it.
    fills_[document->Id()] = fill;
}

void ImageDocuments::KeepFill(host::Editor& editor)
{
    // Documents with no recorded fill, no target document, or no pixel canvas are left alone.
    host::Document* document = editor.TargetDocument();
    const auto fill = document ? fills_.find(document->Id()) : fills_.end();
    if (fill == fills_.end()) return;
    const auto* canvas = dynamic_cast<const host::PixelCanvas*>(document->Image().get());
    if (canvas) document->SetImage(canvas->WithFill(ReadFill(fill->second)));
}

void ImageDocuments::CheckOutput(const std::string& path) const
{
    if (host::SaveFormatOf(path).empty())
        throw UsageError("cannot save " + path + ": the name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp");
    struct stat info;
    // lstat checks the name itself, so a dangling symbolic link also counts as an existing file.
    if (!options_.overwrite && lstat(path.c_str(), &info) == 0)
        throw UsageError(path + " exists; pass --overwrite to replace it");
}

int ImageDocuments::Save(host::Editor& editor, const std::string& path, const std::string& context, std::ostream& err)
{
    const PendingSave save = PrepareSave(editor, path, context, err);
    // Returns 2 when nothing can be saved, and otherwise the status of the save itself.
    return save ? save(err) : 2;
}

PendingSave ImageDocuments::PrepareSave(host::Editor& editor, const std::string& path, const std::string& context,
                                        std::ostream& err) const
{
    host::Document* document = editor.TargetDocument();
    const auto* canvas = document ? dynamic_cast<const host::PixelCanvas*>(document->Image().get()) : nullptr;
    if (!canvas) {
        err << "kestrow: " << context << "cannot save " << path << ": the document has no pixels (open an image file)\n";
        return nullptr;
    }
    host::SaveOptions options;
    options.ppi = document->Resolution();
    options.quality = options_.quality;
    options.overwrite = options_.overwrite;
    const auto found = sources_.find(document->Id());
    const std::string source = found == sources_.end() ? std::string() : found->second;
    // The returned function captures everything it needs, so the save can run later, separately
    // from this preparation.
    return [image = canvas->Pixels(), path, context, options, source](std::ostream& err) {
        try {
            host::SaveImage(image, path, options);
            return 0;
        } catch (const host::ImageError& error) {
            // A write that fails while the input decodes badly is the input's fault.
            if (error.kind() == host::ImageError::Kind::Failed && !source.empty()) {
                const std::string problem = host::DecodeProblem(source);
                if (!problem.empty()) {
                    err << "kestrow: " << context << source << ": the image is truncated or corrupt (" << problem
                        << "); nothing was written\n";
                    return 2;
                }
            }
            err << "kestrow: " << context << error.what() << "\n";
            // Failed writes give 1; every other ImageError kind, like a corrupt input above, gives
            // 2.
            return error.kind() == host::ImageError::Kind::Failed ? 1 : 2;
        } catch (const vips::VError& error) {
            err << "kestrow: " << context << "cannot write " << path << ": " << error.what() << "\n";
            return 1;
        }
    };
}

#else

// Without image support, each operation that needs pixels refuses with the option or step named.
void ImageDocuments::Open(host::Editor&, const std::string&, const std::string&) { RefuseWithoutImages("--open"); }
void ImageDocuments::CheckFill(const std::string&) { RefuseWithoutImages("--fill"); }
void ImageDocuments::SetFill(host::Editor&, const std::string&) { RefuseWithoutImages("fill"); }
void ImageDocuments::KeepFill(host::Editor&) {}
void ImageDocuments::CheckOutput(const std::string&) const { RefuseWithoutImages("--save"); }
int ImageDocuments::Save(host::Editor&, const std::string&, const std::string&, std::ostream&)
{
    RefuseWithoutImages("--save");
}
PendingSave ImageDocuments::PrepareSave(host::Editor&, const std::string&, const std::string&, std::ostream&) const
{
    RefuseWithoutImages("--save");
}

#endif

}  // namespace kestrow::cli
