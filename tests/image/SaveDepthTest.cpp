// The depth an image is saved at: formats of 8 bits a channel take the high
// byte of each 16-bit value; every other image and format is saved as it is.
#include "ImageFixture.h"

#include "image/ImageSave.h"

#include <gtest/gtest.h>

namespace kestrow::host {
namespace {

// Builds a 2 by 2 image of 16-bit samples with the given band count and interpretation; the
// samples are filled as doubles, cast to unsigned 16-bit and copied into memory, so later reads
// see settled pixels.
vips::VImage Sixteen(int bands, VipsInterpretation space)
{
    // Values over the whole range, from 0 and 255 to 65535.
    std::vector<double> values;
    // Sample i is i × 4099, except that sample 1 is 255 and sample 2 is 65535; the largest, 15 ×
    // 4099 = 61485 for four bands, still fits 16 bits, and 255 checks that a value under 256 drops
    // to a high byte of 0.
    for (int i = 0; i < 4 * bands; ++i) values.push_back(i == 1 ? 255 : i == 2 ? 65535 : i * 4099);
    return vips::VImage::new_from_memory(values.data(), values.size() * sizeof(double), 2, 2, bands, VIPS_FORMAT_DOUBLE)
        .cast(VIPS_FORMAT_USHORT)
        .copy(vips::VImage::option()->set("interpretation", space))
        .copy_memory();
}

TEST(SaveDepth, SixteenBitsBecomeTheirHighByteForJpegAndWebp)
{
    // Each case pairs the 16-bit interpretation with the one an 8-bit save must report: RGB16
    // becomes sRGB, GREY16 becomes B_W and CMYK stays CMYK.
    struct Case {
        const char* name;
        int bands;
        VipsInterpretation space;
        VipsInterpretation saved;
    };
    const Case cases[] = {
        {"RGB", 3, VIPS_INTERPRETATION_RGB16, VIPS_INTERPRETATION_sRGB},
        {"grey", 1, VIPS_INTERPRETATION_GREY16, VIPS_INTERPRETATION_B_W},
        {"RGBA", 4, VIPS_INTERPRETATION_RGB16, VIPS_INTERPRETATION_sRGB},
        {"CMYK", 4, VIPS_INTERPRETATION_CMYK, VIPS_INTERPRETATION_CMYK},
    };
    for (const auto& c : cases) {
        const vips::VImage image = Sixteen(c.bands, c.space);
        std::vector<double> high;
        // The expected 8-bit samples are the high byte of each value, e.g. 12297 >> 8 = 48 and
        // 65535 >> 8 = 255; the samples are whole numbers, so the cast to int loses nothing.
        for (double value : test::Samples(image)) high.push_back(static_cast<double>(static_cast<int>(value) >> 8));
        for (const char* format : {"jpeg", "webp"}) {
            SCOPED_TRACE(std::string(c.name) + " as " + format);
            const vips::VImage saved = InFormatDepth(image, format);
            EXPECT_EQ(saved.format(), VIPS_FORMAT_UCHAR);
            EXPECT_EQ(saved.interpretation(), c.saved);
            EXPECT_EQ(saved.bands(), c.bands);
            EXPECT_EQ(test::Samples(saved), high);
        }
        // These formats are not among the 8-bit ones, so they must keep the 16-bit samples
        // untouched.
        for (const char* format : {"png", "tiff"}) {
            SCOPED_TRACE(std::string(c.name) + " as " + format);
            const vips::VImage kept = InFormatDepth(image, format);
            EXPECT_EQ(kept.format(), VIPS_FORMAT_USHORT);
            EXPECT_EQ(test::Samples(kept), test::Samples(image));
        }
    }
    // An image already at 8 bits goes to JPEG unchanged, with no second shift of its values.
    const vips::VImage eight = test::Numbered(2, 2, 3);
    EXPECT_EQ(test::Samples(InFormatDepth(eight, "jpeg")), test::Samples(eight));
    EXPECT_EQ(InFormatDepth(eight, "jpeg").format(), VIPS_FORMAT_UCHAR);
}

}  // namespace
}  // namespace kestrow::host
