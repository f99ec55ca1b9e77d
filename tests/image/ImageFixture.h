// Small images made in the tests, and their pixels read back as numbers.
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

}  // namespace kestrow::test
