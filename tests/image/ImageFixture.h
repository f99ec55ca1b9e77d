// Small images made in the tests, their pixels read back as numbers, and
// what the tests that run the command need to name and read files.
#pragma once

#include <vips/vips8>

#include <string>
#include <vector>

namespace kestrow::test {

// A width x height image whose every sample differs: 1 + (y * width + x) *
// bands + band (so keep it small enough for 8 bits), in `interpretation`.
vips::VImage Numbered(int width, int height, int bands, VipsBandFormat format = VIPS_FORMAT_UCHAR,
                      VipsInterpretation interpretation = VIPS_INTERPRETATION_sRGB);

// Every sample, row by row, pixel by pixel, band by band.
std::vector<double> Samples(const vips::VImage& image);

// The samples of one pixel.
std::vector<double> PixelAt(const vips::VImage& image, int x, int y);

// `text` in single quotes for the shell.
std::string Quote(const std::string& text);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace kestrow::test
