/*
 * Turns a canvas fill into pixel values of a libvips image: colour, grey or CMYK as its bands call
 * for, with alpha appended when present, all scaled from 0..255 to the image's depth.
 */
#include "image/FillPixel.h"

#include <algorithm>
#include <cmath>

namespace kestrow::host {

double ChannelMax(const vips::VImage& image) { return image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0; }

bool IsCmyk(const vips::VImage& image)
{
    return image.interpretation() == VIPS_INTERPRETATION_CMYK && image.bands() >= 4;
}

std::vector<double> FillPixel(const CanvasFill& fill, const vips::VImage& image)
{
    const bool alpha = image.has_alpha();
    const int colourBands = image.bands() - (alpha ? 1 : 0);
    // The scale is 1 for 8-bit images and 257 for 16-bit ones, so 255 maps to 65535.
    const double scale = ChannelMax(image) / 255.0;
    if (fill.kind == CanvasFill::Kind::Transparent) return std::vector<double>(image.bands(), 0.0);

    const double r = fill.rgba[0], g = fill.rgba[1], b = fill.rgba[2];
    std::vector<double> pixel;
    if (IsCmyk(image)) {
        const double k = 255 - std::max({r, g, b});
        // For pure black, K is 255 and the ink would divide by zero, so C, M and Y are 0.
        const auto ink = [k](double v) { return k >= 255 ? 0.0 : std::round((255 - v - k) * 255 / (255 - k)); };
        pixel = {ink(r), ink(g), ink(b), k};
    } else if (colourBands < 3) {
        pixel.assign(colourBands, std::round(0.2126 * r + 0.7152 * g + 0.0722 * b));
    } else {
        pixel = {r, g, b};
        pixel.resize(colourBands, 0.0);
    }
    if (alpha) pixel.push_back(fill.rgba[3]);
    for (double& value : pixel) value *= scale;
    return pixel;
}

}  // namespace kestrow::host
