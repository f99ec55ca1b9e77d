// History with pixels: each state keeps the image it ended with, and a
// command that fails leaves the pixels exactly as they were.
#include "ImageFixture.h"

#include "editor/HistoryRecorder.h"
#include "image/PixelCanvas.h"

#include <gtest/gtest.h>

namespace kestrow::host {
namespace {

class PixelHistory : public ::testing::Test {
protected:
    const vips::VImage original = test::Numbered(4, 3, 3);
    Document document{1, 4, 3, 72, std::make_shared<PixelCanvas>(original, CanvasFill{})};
    HistoryRecorder history;

    void Play(const CanvasChange& change)
    {
        document.Apply(change);
        history.Record(document, change);
    }
    static std::vector<double> SamplesOf(const std::shared_ptr<const DocumentImage>& image)
    {
        const auto* canvas = dynamic_cast<const PixelCanvas*>(image.get());
        EXPECT_NE(canvas, nullptr);
        return canvas ? test::Samples(canvas->Pixels()) : std::vector<double>{};
    }
};

TEST_F(PixelHistory, AFailedCommandLeavesThePixelsUntouched)
{
    const auto before = document.Image();
    ASSERT_TRUE(history.Begin(document, "Kestrow"));
    Play(CanvasChange{4, 3, 6, 3, 2, 0});
    Play(CanvasChange{6, 3, 6, 2, 0, -1});
    history.Undo(0);
    history.End();
    EXPECT_EQ(document.Image(), before);
    EXPECT_EQ(SamplesOf(document.Image()), test::Samples(original));
    EXPECT_TRUE(document.History().empty());
}

TEST_F(PixelHistory, UndoingPartOfACommandKeepsThePixelsOfTheChangesKept)
{
    ASSERT_TRUE(history.Begin(document, "Kestrow"));
    Play(CanvasChange{4, 3, 6, 3, 2, 0});
    const auto afterFirst = document.Image();
    Play(CanvasChange{6, 3, 6, 1, 0, -1});
    history.Undo(1);
    history.End();
    EXPECT_EQ(document.Image(), afterFirst);
    ASSERT_EQ(document.History().size(), 1u);
    EXPECT_EQ(document.History()[0].image, afterFirst);
}

TEST_F(PixelHistory, EachStateKeepsTheImageItEndedWith)
{
    Play(CanvasChange{4, 3, 5, 3, 1, 0});
    Play(CanvasChange{5, 3, 5, 4, 0, 0});
    ASSERT_EQ(document.History().size(), 2u);
    const auto first = SamplesOf(document.History()[0].image);
    const auto second = SamplesOf(document.History()[1].image);
    EXPECT_EQ(first.size(), 5u * 3 * 3);
    EXPECT_EQ(second.size(), 5u * 4 * 3);
    EXPECT_EQ(first[0], 255);                          // the white column added first
    EXPECT_EQ(std::vector<double>(first.begin() + 3, first.begin() + 6), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(second.begin(), second.begin() + first.size()), first);
}

}  // namespace
}  // namespace kestrow::host
