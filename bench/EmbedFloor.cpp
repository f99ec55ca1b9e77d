// kestrow_embed_floor: the least work that adding margins to many image files
// takes with libvips, and nothing else: open, embed on white, save. The image
// benchmark (scripts/bench-images.sh) measures kestrow against it on the same
// files. Files are shared out over --threads workers, each image's pipeline
// on one thread, the way a batch runs them side by side.
#include "image/VipsStart.h"
#include "files/Extension.h"

#include <CLI/CLI.hpp>
#include <vips/vips8>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using vips::VImage;

// Each side is overwritten by its option in main, which checks it lies in 0 to 100000, so a margin
// is never negative.
struct Margins {
    int top = 20, left = 10, bottom = 20, right = 20;
};

std::string BaseName(const std::string& path)
{
    // Keeps what follows the last slash, or the whole path when there is none: "in/a.jpg" gives
    // "a.jpg", so each output lands in --out under its input's name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsJpeg(const std::string& path)
{
    // Decides whether the output gets a JPEG quality setting; only the extensions jpg and jpeg, as
    // LowerExtension returns them, count.
    const std::string extension = kestrow::files::LowerExtension(path);
    return extension == "jpg" || extension == "jpeg";
}

void AddMargins(const std::string& input, const std::string& output, const Margins& margins, int quality)
{
    // Sequential access lets libvips stream the image from top to bottom instead of loading it
    // whole, which is enough for one pass from open to save.
    const VImage image = VImage::new_from_file(input.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    // The canvas is the image plus both margins on each axis, with the image at (left, top): a 100
    // x 50 image with the default margins becomes 130 x 90, and a background of 255 paints white.
    const VImage framed = image.embed(margins.left, margins.top, image.width() + margins.left + margins.right,
                                      image.height() + margins.top + margins.bottom,
                                      VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", 255.0));
    // The saver follows the output's extension; only JPEG gets Q, and other formats keep libvips's
    // own settings.
    if (IsJpeg(output))
        framed.write_to_file(output.c_str(), VImage::option()->set("Q", quality));
    else
        framed.write_to_file(output.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Adds margins to image files with libvips alone: the floor kestrow is measured against",
                 "kestrow_embed_floor"};
    std::string out;
    Margins margins;
    int quality = 90;
    // hardware_concurrency may report 0, so max keeps at least one worker.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> files;
    app.add_option("--out", out, "Folder the outputs go to, under the inputs' names")->required();
    app.add_option("--top", margins.top, "Top margin in pixels")->capture_default_str()->check(CLI::Range(0, 100000));
    app.add_option("--left", margins.left, "Left margin in pixels")->capture_default_str()->check(CLI::Range(0, 100000));
    app.add_option("--bottom", margins.bottom, "Bottom margin in pixels")->capture_default_str()->check(CLI::Range(0, 100000));
    app.add_option("--right", margins.right, "Right margin in pixels")->capture_default_str()->check(CLI::Range(0, 100000));
    app.add_option("--quality", quality, "JPEG quality")->capture_default_str()->check(CLI::Range(1, 100));
    app.add_option("--threads", threads, "Files processed side by side")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("FILE", files, "Image files")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests arrive as a ParseError with exit code 0 and are printed by
        // app.exit; any other parse error gives status 2.
        if (error.get_exit_code() == 0) return app.exit(error);
        std::cerr << "kestrow_embed_floor: " << error.what() << "\n";
        return 2;
    }

    kestrow::host::StartVips();
    // Each image's pipeline runs on one thread, so the only parallelism comes from the --threads
    // workers.
    vips_concurrency_set(1);
    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex errorLock;
    const auto work = [&] {
        // Each worker claims the next index with an atomic increment, so every file is taken by
        // exactly one thread, and a thread stops once the index passes the file count.
        for (size_t i = next++; i < files.size(); i = next++) {
            const std::string output = out + "/" + BaseName(files[i]);
            try {
                AddMargins(files[i], output, margins, quality);
            } catch (const std::exception& error) {
                std::string why = error.what();
                // Only the first line of a libvips error message is printed.
                if (const size_t end = why.find('\n'); end != std::string::npos) why.resize(end);
                // The lock keeps lines from different workers from interleaving on stderr.
                std::lock_guard<std::mutex> lock(errorLock);
                std::cerr << "kestrow_embed_floor: " << files[i] << ": " << why << "\n";
                ++failures;
            }
        }
        // Frees libvips's per-thread state before the worker thread ends.
        vips_thread_shutdown();
    };
    std::vector<std::thread> workers;
    // No more threads than files start, and the thread count printed below is this number.
    for (unsigned i = 0; i < std::min<size_t>(threads, files.size()); ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Counts only images saved without an error.
    std::cout << files.size() - failures << " images in " << seconds << " s on " << workers.size() << " threads\n";
    return failures == 0 ? 0 : 1;
}
