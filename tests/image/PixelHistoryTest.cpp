// History with pixels: each state keeps the image it ended with, a command
// that fails leaves the pixels exactly as they were, and undo and redo step
// through the states with their size, place and pixels.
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

// Two states, each taken back and put back in turn: the size, where the
// image sits and the very pixels of each point in the history.
TEST_F(PixelHistory, UndoAndRedoBringBackSizePlaceAndPixels)
{
    const auto opened = document.Image();
    Play(CanvasChange{4, 3, 5, 3, 1, 0});
    const auto first = document.Image();
    const auto firstSamples = SamplesOf(first);
    Play(CanvasChange{5, 3, 5, 2, 0, -1});
    const auto second = document.Image();
    struct Point {
        int32_t width, height, imageX, imageY;
        std::shared_ptr<const DocumentImage> image;
    };
    const Point points[] = {{4, 3, 0, 0, opened}, {5, 3, 1, 0, first}, {5, 2, 1, -1, second}};
    auto expectAt = [&](size_t at, const char* step) {
        const Point& point = points[at];
        EXPECT_EQ(document.Width(), point.width) << step;
        EXPECT_EQ(document.Height(), point.height) << step;
        EXPECT_EQ(document.ImageX(), point.imageX) << step;
        EXPECT_EQ(document.ImageY(), point.imageY) << step;
        EXPECT_EQ(document.Image(), point.image) << step;
        EXPECT_EQ(document.History().size(), at) << step;
        EXPECT_EQ(document.Undone().size(), 2 - at) << step;
    };
    ASSERT_TRUE(document.UndoState());
    expectAt(1, "first undo");
    EXPECT_EQ(SamplesOf(document.Image()), firstSamples);
    ASSERT_TRUE(document.UndoState());
    expectAt(0, "second undo");
    EXPECT_EQ(SamplesOf(document.Image()), test::Samples(original));
    EXPECT_FALSE(document.UndoState()) << "nothing left to undo";
    expectAt(0, "undo with nothing to undo");
    ASSERT_TRUE(document.RedoState());
    expectAt(1, "first redo");
    ASSERT_TRUE(document.RedoState());
    expectAt(2, "second redo");
    EXPECT_FALSE(document.RedoState()) << "nothing left to redo";
    expectAt(2, "redo with nothing to redo");
    // Undone again after a redo: the pixels from before the state, not new ones.
    ASSERT_TRUE(document.UndoState());
    EXPECT_EQ(document.Image(), first);
}

TEST_F(PixelHistory, ANewStateAfterAnUndoDropsTheStatesUndone)
{
    Play(CanvasChange{4, 3, 5, 3, 1, 0});
    ASSERT_TRUE(document.UndoState());
    Play(CanvasChange{4, 3, 4, 5, 0, 2});
    EXPECT_TRUE(document.Undone().empty());
    EXPECT_FALSE(document.RedoState());
    ASSERT_EQ(document.History().size(), 1u);
    EXPECT_EQ(document.History()[0].changes[0].newHeight, 5);
    EXPECT_EQ(document.Width(), 4);
    EXPECT_EQ(document.Height(), 5);
}

// A command that fails after an undo adds no state, so the state undone
// can still be put back.
TEST_F(PixelHistory, AFailedCommandAfterAnUndoKeepsTheRedo)
{
    Play(CanvasChange{4, 3, 5, 3, 1, 0});
    const auto first = document.Image();
    ASSERT_TRUE(document.UndoState());
    ASSERT_TRUE(history.Begin(document, "Kestrow"));
    Play(CanvasChange{4, 3, 4, 9, 0, 6});
    history.Undo(0);
    history.End();
    EXPECT_EQ(SamplesOf(document.Image()), test::Samples(original));
    ASSERT_TRUE(document.RedoState());
    EXPECT_EQ(document.Image(), first);
    EXPECT_EQ(document.Width(), 5);
    EXPECT_EQ(document.ImageX(), 1);
}

}  // namespace
}  // namespace kestrow::host
