// The fill as the user names it, and its colour in the image's own space and
// depth: grey, grey with alpha, RGB, RGBA, CMYK, 8 and 16 bits.
#include "ImageFixture.h"

#include "editor/CanvasFill.h"
#include "image/FillPixel.h"

#include <gtest/gtest.h>

namespace kestrow::host {
namespace {

// Hex colours of 3, 6 or 8 digits in any case, with the 3-digit form doubling each digit ("#abc"
// to aa bb cc) and the 8-digit form carrying alpha; names in any case. The non-colour kinds keep
// opaque white in rgba.
TEST(FillNames, ColoursTransparencyEdgeAndMirrorAreRead)
{
    struct Case {
        const char* text;
        CanvasFill::Kind kind;
        std::array<uint8_t, 4> rgba;
    };
    const Case cases[] = {
        {"#abc", CanvasFill::Kind::Colour, {0xaa, 0xbb, 0xcc, 255}},
        {"#A0b1C2", CanvasFill::Kind::Colour, {0xa0, 0xb1, 0xc2, 255}},
        {"#a0b1c280", CanvasFill::Kind::Colour, {0xa0, 0xb1, 0xc2, 0x80}},
        {"White", CanvasFill::Kind::Colour, {255, 255, 255, 255}},
        {"gray", CanvasFill::Kind::Colour, {128, 128, 128, 255}},
        {"navy", CanvasFill::Kind::Colour, {0, 0, 128, 255}},
        {"transparent", CanvasFill::Kind::Transparent, {255, 255, 255, 255}},
        {"EDGE", CanvasFill::Kind::Edge, {255, 255, 255, 255}},
        {"mirror", CanvasFill::Kind::Mirror, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto fill = ParseCanvasFill(c.text, error);
        // ASSERT stops at the first text that does not parse, printing the parser's own error with
        // it.
        ASSERT_TRUE(fill) << c.text << ": " << error;
        EXPECT_EQ(fill->kind, c.kind) << c.text;
        EXPECT_EQ(fill->rgba, c.rgba) << c.text;
    }
}

TEST(FillNames, AnythingElseIsRefusedWithItsText)
{
    // Empty text, a lone '#', hex of 2, 4 or 7 digits, a non-hex digit, an unknown name and a near
    // miss of "edge" are each refused.
    for (const char* text : {"", "#", "#ab", "#abcd", "#abcdefg", "#ggg", "chartreuse-ish", "edges"}) {
        std::string error;
        EXPECT_FALSE(ParseCanvasFill(text, error)) << text;
        // The error quotes the text in single quotes, so the empty case must contain "''".
        EXPECT_NE(error.find(std::string("'") + text + "'"), std::string::npos) << error;
    }
}

// A colour fill with `a` opaque unless given.
CanvasFill Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    CanvasFill fill;
    fill.kind = CanvasFill::Kind::Colour;
    fill.rgba = {r, g, b, a};
    return fill;
}

TEST(FillColour, IsConvertedIntoTheImagesSpaceAndDepth)
{
    struct Case {
        const char* name;
        vips::VImage image;
        CanvasFill fill;
        std::vector<double> pixel;
    };
    // A 1 x 1 image with the wanted bands, sample format and interpretation for FillPixel to
    // convert into.
    const auto image = [](int bands, VipsBandFormat format, VipsInterpretation interpretation) {
        return test::Numbered(1, 1, bands, format, interpretation);
    };
    // 8-bit values scale to 16 bits by 257: 255 to 65535, 128 to 32896, 1, 2, 3 to 257, 514, 771.
    // Grey takes one value from the colour and keeps alpha (128). CMYK follows the cases: K is 255
    // minus the largest of R, G, B, and each ink fills the rest; for (0, 102, 102), K = 255 - 102
    // = 153, C = 255, M = Y = 0. A fifth CMYK band is alpha.
    const Case cases[] = {
        {"rgb", image(3, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB), Colour(10, 20, 30), {10, 20, 30}},
        {"rgba", image(4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB), Colour(10, 20, 30, 40), {10, 20, 30, 40}},
        {"rgb16", image(3, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16), Colour(255, 128, 0), {65535, 32896, 0}},
        {"rgba16", image(4, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16), Colour(1, 2, 3, 255),
         {257, 514, 771, 65535}},
        {"grey red", image(1, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), Colour(255, 0, 0), {54}},
        {"grey white", image(1, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), Colour(255, 255, 255), {255}},
        {"grey alpha", image(2, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), Colour(0, 255, 0, 128), {182, 128}},
        {"grey16", image(1, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_GREY16), Colour(255, 255, 255), {65535}},
        {"cmyk white", image(4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), Colour(255, 255, 255), {0, 0, 0, 0}},
        {"cmyk black", image(4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), Colour(0, 0, 0), {0, 0, 0, 255}},
        {"cmyk red", image(4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), Colour(255, 0, 0), {0, 255, 255, 0}},
        {"cmyk dark teal", image(4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), Colour(0, 102, 102),
         {255, 0, 0, 153}},
        {"cmyk alpha", image(5, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), Colour(255, 255, 255, 0),
         {0, 0, 0, 0, 0}},
        {"cmyk16", image(4, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_CMYK), Colour(0, 0, 0), {0, 0, 0, 65535}},
    };
    // A whole vector is compared, so the band count must match the image too.
    for (const auto& c : cases) EXPECT_EQ(FillPixel(c.fill, c.image), c.pixel) << c.name;
}

TEST(FillColour, TransparentIsZeroInEveryBand)
{
    CanvasFill transparent;
    transparent.kind = CanvasFill::Kind::Transparent;
    // Transparent is zero in every band, alpha included, in 16 bits as in 8.
    EXPECT_EQ(FillPixel(transparent, test::Numbered(1, 1, 4, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16)),
              (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(FillPixel(transparent, test::Numbered(1, 1, 2, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W)),
              (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace kestrow::host
