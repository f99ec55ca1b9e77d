// A fill colour as one pixel of a given image: in its bands, colour space
// and depth, so that the margin matches the image it surrounds.
#pragma once

#include "editor/CanvasFill.h"

#include <vips/vips8>

#include <vector>

namespace kestrow::host {

// The largest channel value of the image's depth: 255 for 8 bits, 65535 for 16.
double ChannelMax(const vips::VImage& image);

// True for CMYK images (4 bands, or 5 with alpha).
bool IsCmyk(const vips::VImage& image);

// The colour of a Colour or Transparent fill as a pixel of `image`, one value
// per band. An sRGB value v of 0..255 becomes v * 257 in 16 bits; grey is the
// Rec. 709 luma, round(0.2126 R + 0.7152 G + 0.0722 B); CMYK is the plain
// conversion without a profile, K = 255 - max(R, G, B) and C = (255 - R - K)
// * 255 / (255 - K), likewise M and Y (all 0 but K for black). The fill's
// alpha goes to the image's alpha band, if any; transparent is all zeros.
std::vector<double> FillPixel(const CanvasFill& fill, const vips::VImage& image);

}  // namespace kestrow::host
