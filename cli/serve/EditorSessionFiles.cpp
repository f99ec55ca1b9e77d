// The session's document written out: saved into the served folder (never
// over a file unless the page asks, and atomically), or encoded for the
// browser to download.
#include "serve/EditorSession.h"

#include "serve/Base64.h"

#include "image/ImageError.h"
#include "image/ImageSave.h"
#include "image/PixelCanvas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kestrow::serve {
namespace {

// The extension a download of `format` gets; empty for a format the editor
// does not save.
std::string ExtensionOf(const std::string& format)
{
    if (format == "png") return "png";
    if (format == "jpeg") return "jpg";
    if (format == "tiff") return "tif";
    if (format == "webp") return "webp";
    return "";
}

const char* MimeTypeOf(const std::string& format)
{
    if (format == "jpeg") return "image/jpeg";
    if (format == "tiff") return "image/tiff";
    if (format == "webp") return "image/webp";
    return "image/png";
}

// A failed save in the words the page shows: the request's fault is 400, the
// system's 500.
nlohmann::json SaveRefusal(const host::ImageError& error)
{
    return Refusal(error.kind() == host::ImageError::Kind::Failed ? 500 : 400, error.what());
}

// A private temporary folder, removed with what is in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/kestrow-download-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder()
    {
        if (path_.empty()) return;
        if (!file_.empty()) ::unlink(file_.c_str());
        ::rmdir(path_.c_str());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    bool Made() const { return !path_.empty(); }
    // The one file the folder will hold.
    const std::string& File(const std::string& name) { return file_ = path_ + "/" + name; }

private:
    std::string path_;
    std::string file_;
};

}  // namespace

nlohmann::json EditorSession::Save(const nlohmann::json& request)
{
    const host::Document* document = editor_.TargetDocument();
    const auto* canvas = document ? dynamic_cast<const host::PixelCanvas*>(document->Image().get()) : nullptr;
    if (!canvas) return Refusal(409, "no image is open");
    const std::string path = request.value("path", "");
    const bool overwrite = request.value("overwrite", false);
    struct stat info;
    if (!overwrite && ::lstat(path.c_str(), &info) == 0)
        return Refusal(409, request.value("name", path) + " exists: saving over it must be asked for",
                       {{"exists", true}});
    host::SaveOptions options;
    options.ppi = document->Resolution();
    options.overwrite = overwrite;
    try {
        host::SaveImage(canvas->Pixels(), path, options);
    } catch (const host::ImageError& error) {
        return SaveRefusal(error);
    }
    return kestrow::serve::Answer({{"saved", request.value("name", path)}});
}

nlohmann::json EditorSession::Download(const nlohmann::json& request)
{
    const host::Document* document = editor_.TargetDocument();
    const auto* canvas = document ? dynamic_cast<const host::PixelCanvas*>(document->Image().get()) : nullptr;
    if (!canvas) return Refusal(409, "no image is open");
    const auto file = files_.find(document->Id());
    const std::string source = file == files_.end() ? std::string() : file->second.name;
    // In the image's own format unless another is asked for.
    std::string format = request.value("format", "");
    if (format.empty()) format = host::SaveFormatOf(source).empty() ? "png" : host::SaveFormatOf(source);
    const std::string extension = ExtensionOf(format);
    if (extension.empty()) return Refusal(400, "the download format must be png, jpeg, tiff or webp");
    const size_t dot = source.rfind('.');
    const std::string stem = source.empty() ? document->Title() : source.substr(0, dot);

    TemporaryFolder folder;
    if (!folder.Made()) return Refusal(500, "cannot make a temporary folder for the download");
    const std::string& path = folder.File("image." + extension);
    host::SaveOptions options;
    options.ppi = document->Resolution();
    try {
        host::SaveImage(canvas->Pixels(), path, options);
    } catch (const host::ImageError& error) {
        return SaveRefusal(error);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return Refusal(500, "cannot read the encoded download back");
    return kestrow::serve::Answer({
        {"type", MimeTypeOf(format)},
        {"file", stem + "." + extension},
        {"base64", Base64Encode(bytes)},
    });
}

}  // namespace kestrow::serve
