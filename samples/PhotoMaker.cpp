// kestrow_photo: photo-like pictures made from a seed, for the demo and the
// image benchmark. Soft colour regions, a few hard-edged shapes, a lighting
// gradient and a fine grain, so that JPEG compresses them about as it does a
// photograph. The same size and seed always give the same pixels; each FILE
// gets the next seed. Everything is one lazy pipeline written as a stream,
// so a picture of 20000 x 20000 pixels needs little memory.
#include "image/VipsStart.h"
#include "files/Extension.h"

#include <CLI/CLI.hpp>
#include <vips/vips8>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using vips::VImage;

constexpr double kMillimetresPerInch = 25.4;

struct PhotoSize {
    int width = 0;
    int height = 0;
};

// "WxH", each 1 to 100000.
bool ParseSize(const std::string& text, PhotoSize& size)
{
    int used = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &size.width, &size.height, &used) != 2) return false;
    return used == int(text.size()) && size.width >= 1 && size.width <= 100000 && size.height >= 1 &&
           size.height <= 100000;
}

VImage Noise(int width, int height, double sigma, int seed)
{
    return VImage::gaussnoise(width, height, VImage::option()->set("sigma", sigma)->set("mean", 0.0)->set("seed", seed));
}

// Noise on a grid `scale` times coarser, enlarged smoothly: shapes about
// `scale` pixels across.
VImage Smooth(const PhotoSize& size, int scale, double sigma, int seed)
{
    const VImage coarse = Noise(size.width / scale + 4, size.height / scale + 4, sigma, seed);
    return coarse.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_CUBIC))
        .extract_area(scale, scale, size.width, size.height);
}

// Brightness shared by the three bands: soft regions, finer texture,
// objects with edges and light falling from one side.
VImage Luminance(const PhotoSize& size, int seed)
{
    const int base = seed * 16;
    const VImage regions = Smooth(size, 96, 40, base);
    const VImage texture = Smooth(size, 6, 9, base + 1);
    // Where a slow field crosses a level, a step of brightness softened over
    // a pixel or so, as a lens would.
    const VImage objects = (Smooth(size, 160, 1, base + 2) > 0.35).cast(VIPS_FORMAT_FLOAT).gaussblur(0.7) * (50.0 / 255);
    const VImage xy = VImage::xyz(size.width, size.height).cast(VIPS_FORMAT_FLOAT);
    const double across = (seed % 3 - 1) * 50.0 / size.width;
    const double down = (seed * 7 % 3 - 1) * 40.0 / size.height;
    return regions + texture + objects + xy[0] * across + xy[1] * down;
}

VImage Photo(const PhotoSize& size, int seed, double ppi)
{
    // Each band: the shared brightness (computed once, libvips spreads a
    // one-band image over the three), a slow tint and a grain of its own,
    // and a warm balance.
    std::vector<VImage> tints, grains;
    for (int band = 0; band < 3; ++band) {
        const int base = seed * 16 + 4 + band * 2;
        tints.push_back(Smooth(size, 128, 14, base));
        grains.push_back(Noise(size.width, size.height, 3, base + 1));
    }
    const VImage colour = Luminance(size, seed) + VImage::bandjoin(tints) + VImage::bandjoin(grains);
    const double pixelsPerMillimetre = ppi / kMillimetresPerInch;
    return colour.linear({1, 1, 1}, {125, 112, 98})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()
                  ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                  ->set("xres", pixelsPerMillimetre)
                  ->set("yres", pixelsPerMillimetre));
}

using kestrow::files::LowerExtension;

// Writes under a temporary name and renames, so an interrupted run leaves
// no picture that only looks complete.
void Save(const VImage& photo, const std::string& path, int quality)
{
    const std::string extension = LowerExtension(path);
    const std::string partial = path + ".part";
    if (extension == "jpg" || extension == "jpeg")
        photo.jpegsave(partial.c_str(), VImage::option()->set("Q", quality));
    else if (extension == "png")
        // Quick to write: these pictures are made in bulk and thrown away.
        photo.pngsave(partial.c_str(), VImage::option()->set("compression", 1));
    else
        photo.tiffsave(partial.c_str(), VImage::option()->set("resunit", VIPS_FOREIGN_TIFF_RESUNIT_INCH));
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw std::runtime_error("cannot rename " + partial + " to " + path);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Makes photo-like pictures from a seed (JPEG, PNG or TIFF by the file's extension)", "kestrow_photo"};
    std::string sizeText = "2400x1600";
    int seed = 1;
    double ppi = 300;
    int quality = 90;
    std::vector<std::string> files;
    app.add_option("--size", sizeText, "WxH in pixels")->capture_default_str();
    app.add_option("--seed", seed, "Seed of the first FILE; each next one takes the next")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
    app.add_option("--ppi", ppi, "The resolution the files state")->capture_default_str()->check(CLI::Range(1.0, 100000.0));
    app.add_option("--quality", quality, "JPEG quality")->capture_default_str()->check(CLI::Range(1, 100));
    app.add_option("FILE", files, "Pictures to make: .jpg, .jpeg, .png, .tif or .tiff")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);
        std::cerr << "kestrow_photo: " << error.what() << "\n";
        return 2;
    }
    PhotoSize size;
    if (!ParseSize(sizeText, size)) {
        std::cerr << "kestrow_photo: bad --size '" << sizeText << "'; expected WxH, each 1 to 100000\n";
        return 2;
    }
    for (const std::string& file : files) {
        const std::string extension = LowerExtension(file);
        if (extension != "jpg" && extension != "jpeg" && extension != "png" && extension != "tif" && extension != "tiff") {
            std::cerr << "kestrow_photo: cannot make '" << file << "': the name must end in .jpg, .jpeg, .png, .tif or .tiff\n";
            return 2;
        }
    }
    kestrow::host::StartVips();
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            Save(Photo(size, seed + int(i), ppi), files[i], quality);
        } catch (const std::exception& error) {
            std::string why = error.what();
            if (const size_t end = why.find('\n'); end != std::string::npos) why.resize(end);
            std::cerr << "kestrow_photo: cannot make " << files[i] << ": " << why << "\n";
            return 1;
        }
    }
    return 0;
}
