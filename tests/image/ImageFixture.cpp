/*
 * Builds small test images whose samples count up from 1, reads their samples back as doubles, and
 * quotes text for the shell and reads whole files for command tests.
 */
#include "ImageFixture.h"

#include "image/VipsStart.h"

#include <fstream>
#include <sstream>

namespace kestrow::test {

vips::VImage Numbered(int width, int height, int bands, VipsBandFormat format, VipsInterpretation interpretation)
{
    host::StartVips();
    std::vector<double> values;
    // Samples run 1, 2, 3 and on; a 4 x 3 image with 3 bands gets 1 to 36.
    for (int i = 0; i < width * height * bands; ++i) values.push_back(1 + i);
    const vips::VImage samples = vips::VImage::new_from_memory(values.data(), values.size() * sizeof(double), width,
                                                               height, bands, VIPS_FORMAT_DOUBLE);
    // Made in memory before `values` goes.
    return samples.cast(format).copy(vips::VImage::option()->set("interpretation", interpretation)).copy_memory();
}

std::vector<double> Samples(const vips::VImage& image)
{
    // Casting to double and copying into memory lets data() be read as one packed double buffer.
    const vips::VImage values = image.cast(VIPS_FORMAT_DOUBLE).copy_memory();
    size_t size = 0;
    const auto* data = static_cast<const double*>(values.data());
    size = static_cast<size_t>(values.width()) * values.height() * values.bands();
    return std::vector<double>(data, data + size);
}

std::vector<double> PixelAt(const vips::VImage& image, int x, int y)
{
    return image.getpoint(x, y);
}

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    // Each quote becomes '\'' to close, escape and reopen, so it's turns into 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kestrow::test
