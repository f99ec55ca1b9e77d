// A canvas change on real pixels: the old image lands where the editor's
// alignment puts it, is cropped where the canvas shrinks, and the new area
// is filled. Several changes compose into one lazy pipeline that gives the
// same pixels as changing the canvas step by step.
#include "ImageFixture.h"

#include "editor/CanvasSizeEvent.h"
#include "editor/Document.h"
#include "image/FillPixel.h"
#include "image/PixelCanvas.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrow::host {
namespace {

using test::Numbered;
using test::Samples;

CanvasFill Fill(CanvasFill::Kind kind, std::array<uint8_t, 4> rgba = {255, 255, 255, 255})
{
    CanvasFill fill;
    fill.kind = kind;
    fill.rgba = rgba;
    return fill;
}

// The change the editor plans for a canvas of `width` x `height` anchored at
// `anchor` (0 to 8, row by row from the top left).
CanvasChange Planned(const Document& document, int32_t width, int32_t height, int anchor)
{
    static constexpr FourCode kHorizontal[3] = {FourCC("Left"), FourCC("Cntr"), FourCC("Rght")};
    static constexpr FourCode kVertical[3] = {FourCC("Top "), FourCC("Cntr"), FourCC("Bttm")};
    Descriptor descriptor;
    descriptor.PutUnitFloat(FourCC("Wdth"), FourCC("#Pxl"), width);
    descriptor.PutUnitFloat(FourCC("Hght"), FourCC("#Pxl"), height);
    descriptor.PutEnumerated(FourCC("Hrzn"), FourCC("HrzL"), kHorizontal[anchor % 3]);
    descriptor.PutEnumerated(FourCC("Vrtc"), FourCC("VrtL"), kVertical[anchor / 3]);
    const CanvasSizePlan plan = PlanCanvasSize(descriptor, document);
    EXPECT_EQ(plan.status, 0) << plan.reason;
    return plan.change;
}

vips::VImage PixelsOf(const Document& document)
{
    const auto* canvas = dynamic_cast<const PixelCanvas*>(document.Image().get());
    EXPECT_NE(canvas, nullptr);
    return canvas ? canvas->Pixels() : vips::VImage();
}

// What one change must give, sample by sample: the old pixel where the old
// image lands, the fill's pixel elsewhere.
std::vector<double> Expected(const vips::VImage& old, const CanvasChange& change, const std::vector<double>& fill)
{
    const std::vector<double> samples = Samples(old);
    const int bands = old.bands();
    std::vector<double> expected;
    for (int y = 0; y < change.newHeight; ++y)
        for (int x = 0; x < change.newWidth; ++x) {
            const int ox = x - change.offsetX, oy = y - change.offsetY;
            const bool inside = ox >= 0 && oy >= 0 && ox < old.width() && oy < old.height();
            for (int b = 0; b < bands; ++b)
                expected.push_back(inside ? samples[(oy * old.width() + ox) * bands + b] : fill[b]);
        }
    return expected;
}

struct AnchorCase {
    int anchor;
    int32_t width, height;  // the new canvas, from 5 x 4
};

class CanvasOnPixels : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(CanvasOnPixels, TheOldImageLandsAtTheAnchorCroppedAndFilled)
{
    const AnchorCase c = GetParam();
    const vips::VImage original = Numbered(5, 4, 3);
    Document document(1, 5, 4, 72, std::make_shared<PixelCanvas>(original, Fill(CanvasFill::Kind::Colour, {10, 20, 30, 255})));
    const CanvasChange change = Planned(document, c.width, c.height, c.anchor);
    document.Apply(change);

    const vips::VImage pixels = PixelsOf(document);
    ASSERT_EQ(pixels.width(), c.width);
    ASSERT_EQ(pixels.height(), c.height);
    ASSERT_EQ(pixels.bands(), 3);
    EXPECT_EQ(Samples(pixels), Expected(original, change, {10, 20, 30}));
}

std::vector<AnchorCase> AnchorCases()
{
    std::vector<AnchorCase> cases;
    // Odd differences (3 and 1 pixels) in both directions, and mixed.
    for (int anchor = 0; anchor < 9; ++anchor)
        for (auto [w, h] : {std::pair{8, 5}, std::pair{2, 3}, std::pair{8, 1}, std::pair{1, 7}})
            cases.push_back(AnchorCase{anchor, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryAnchor, CanvasOnPixels, ::testing::ValuesIn(AnchorCases()),
                         [](const auto& info) {
                             return "Anchor" + std::to_string(info.param.anchor + 1) + "To" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(CanvasOnPixelsOddDifference, CentreGivesTheSmallerHalfToTheLeftAndTop)
{
    const vips::VImage original = Numbered(5, 4, 1, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W);
    Document document(1, 5, 4, 72, std::make_shared<PixelCanvas>(original, Fill(CanvasFill::Kind::Colour, {0, 0, 0, 255})));
    document.Apply(Planned(document, 8, 7, 4));
    const vips::VImage pixels = PixelsOf(document);
    // Three more columns: one on the left, two on the right; likewise rows.
    EXPECT_EQ(test::PixelAt(pixels, 0, 1), std::vector<double>{0});
    EXPECT_EQ(test::PixelAt(pixels, 1, 1), std::vector<double>{1});
    EXPECT_EQ(test::PixelAt(pixels, 5, 4), std::vector<double>{20});
    EXPECT_EQ(test::PixelAt(pixels, 6, 4), std::vector<double>{0});
    EXPECT_EQ(test::PixelAt(pixels, 5, 5), std::vector<double>{0});
}

// The pixel a repeating fill puts at `x` of an axis of `size` samples.
int EdgeIndex(int x, int size) { return x < 0 ? 0 : x >= size ? size - 1 : x; }

TEST(CanvasOnPixelsRepeatingFills, EdgeRepeatsTheOutermostPixelsAndMirrorReflectsTheImage)
{
    const vips::VImage original = Numbered(4, 3, 1, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W);
    for (auto kind : {CanvasFill::Kind::Edge, CanvasFill::Kind::Mirror}) {
        SCOPED_TRACE(kind == CanvasFill::Kind::Edge ? "edge" : "mirror");
        Document document(1, 4, 3, 72, std::make_shared<PixelCanvas>(original, Fill(kind)));
        document.Apply(Planned(document, 8, 7, 4));  // two columns left, two right; two rows on top, two below
        const vips::VImage pixels = PixelsOf(document);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                int ox = x - 2, oy = y - 2;
                if (kind == CanvasFill::Kind::Edge) {
                    ox = EdgeIndex(ox, 4);
                    oy = EdgeIndex(oy, 3);
                } else {
                    // Reflected about the image's border: the pixel next to it is the border pixel.
                    ox = ox < 0 ? -ox - 1 : ox >= 4 ? 7 - ox : ox;
                    oy = oy < 0 ? -oy - 1 : oy >= 3 ? 5 - oy : oy;
                }
                EXPECT_EQ(test::PixelAt(pixels, x, y), std::vector<double>{1.0 + oy * 4 + ox}) << x << "," << y;
            }
    }
}

TEST(CanvasOnPixelsTransparency, TransparentOnAnImageWithoutAlphaAddsAnAlphaBand)
{
    const vips::VImage original = Numbered(3, 2, 3);
    Document document(1, 3, 2, 72, std::make_shared<PixelCanvas>(original, Fill(CanvasFill::Kind::Transparent)));
    document.Apply(Planned(document, 4, 2, 5));  // one column on the left
    const vips::VImage pixels = PixelsOf(document);
    ASSERT_EQ(pixels.bands(), 4);
    EXPECT_EQ(test::PixelAt(pixels, 0, 0), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(test::PixelAt(pixels, 1, 0), (std::vector<double>{1, 2, 3, 255}));
}

TEST(CanvasOnPixelsTransparency, ACropNeedsNoAlphaBand)
{
    Document document(1, 3, 2, 72, std::make_shared<PixelCanvas>(Numbered(3, 2, 3), Fill(CanvasFill::Kind::Transparent)));
    document.Apply(Planned(document, 2, 2, 0));
    EXPECT_EQ(PixelsOf(document).bands(), 3);
}

TEST(CanvasOnPixelsTransparency, TheAutomaticFillIsTransparentWithAlphaAndWhiteWithout)
{
    const CanvasFill automatic;
    EXPECT_EQ(PixelCanvas(Numbered(2, 2, 4), automatic).Fill().kind, CanvasFill::Kind::Transparent);
    EXPECT_EQ(PixelCanvas(Numbered(2, 2, 2, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), automatic).Fill().kind,
              CanvasFill::Kind::Transparent);
    const PixelCanvas opaque(Numbered(2, 2, 3), automatic);
    EXPECT_EQ(opaque.Fill(), Fill(CanvasFill::Kind::Colour));
}

// Applies each change to an image drawn afresh every time: the slow,
// obviously right way the composed pipeline must agree with.
vips::VImage StepByStep(vips::VImage image, const std::vector<CanvasChange>& changes, const CanvasFill& fill)
{
    for (const auto& change : changes) {
        auto* options = vips::VImage::option();
        if (fill.kind == CanvasFill::Kind::Edge) {
            options->set("extend", VIPS_EXTEND_COPY);
        } else if (fill.kind == CanvasFill::Kind::Mirror) {
            options->set("extend", VIPS_EXTEND_MIRROR);
        } else {
            const bool grows = change.offsetX > 0 || change.offsetY > 0 ||
                               change.newWidth - change.offsetX > change.oldWidth ||
                               change.newHeight - change.offsetY > change.oldHeight;
            if (grows && fill.SeeThrough() && !image.has_alpha()) image = image.bandjoin_const({255});
            options->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", FillPixel(fill, image));
        }
        image = image.embed(change.offsetX, change.offsetY, change.newWidth, change.newHeight, options).copy_memory();
    }
    return image;
}

TEST(ComposedCanvasChanges, GiveThePixelsOfChangingTheCanvasStepByStep)
{
    std::mt19937 random(20261212);
    const vips::VImage original = Numbered(6, 5, 3);
    for (auto kind : {CanvasFill::Kind::Colour, CanvasFill::Kind::Transparent, CanvasFill::Kind::Edge,
                      CanvasFill::Kind::Mirror}) {
        const CanvasFill fill = Fill(kind, {200, 100, 50, 255});
        for (int run = 0; run < 40; ++run) {
            Document document(1, 6, 5, 72, std::make_shared<PixelCanvas>(original, fill));
            std::vector<CanvasChange> changes;
            for (int step = 0; step < 4; ++step) {
                std::uniform_int_distribution<int> size(1, 11), anchor(0, 8);
                changes.push_back(Planned(document, size(random), size(random), anchor(random)));
                document.Apply(changes.back());
            }
            SCOPED_TRACE("fill " + std::to_string(static_cast<int>(kind)) + ", run " + std::to_string(run));
            const vips::VImage composed = PixelsOf(document);
            const vips::VImage expected = StepByStep(original, changes, fill);
            ASSERT_EQ(composed.bands(), expected.bands());
            ASSERT_EQ(Samples(composed), Samples(expected));
        }
    }
}

TEST(ComposedCanvasChanges, MarginsOnFourSidesBecomeOneEmbed)
{
    for (auto kind : {CanvasFill::Kind::Colour, CanvasFill::Kind::Transparent, CanvasFill::Kind::Edge}) {
        Document document(1, 6, 5, 72, std::make_shared<PixelCanvas>(Numbered(6, 5, 3), Fill(kind)));
        document.Apply(Planned(document, 6, 7, 7));   // top
        document.Apply(Planned(document, 9, 7, 5));   // left
        document.Apply(Planned(document, 9, 8, 1));   // bottom
        document.Apply(Planned(document, 10, 8, 3));  // right
        const auto* canvas = dynamic_cast<const PixelCanvas*>(document.Image().get());
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->Embeds(), 1);
    }
}

TEST(ComposedCanvasChanges, AGrowthAfterACropTakesASecondStage)
{
    Document document(1, 6, 5, 72, std::make_shared<PixelCanvas>(Numbered(6, 5, 3), Fill(CanvasFill::Kind::Colour)));
    document.Apply(Planned(document, 4, 5, 5));  // crop two columns on the left
    document.Apply(Planned(document, 6, 5, 5));  // and grow back on the left: white, not the old pixels
    const auto* canvas = dynamic_cast<const PixelCanvas*>(document.Image().get());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Embeds(), 2);
    EXPECT_EQ(test::PixelAt(canvas->Pixels(), 0, 0), (std::vector<double>{255, 255, 255}));
    EXPECT_EQ(test::PixelAt(canvas->Pixels(), 2, 0), (std::vector<double>{7, 8, 9}));
}

}  // namespace
}  // namespace kestrow::host
