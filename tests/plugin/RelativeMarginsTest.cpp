// Relative mode: one canvas-size event per non-zero side, anchored on the
// opposite side, with the uniform margin resolved first.
#include "PluginFixture.h"
#include "ops/DocumentOps.h"

namespace kestrow::test {
namespace {

// One parameter row: the document's width, height and resolution, the units index passed to
// ExecuteRelative, the uniformity mode and uniform margin, the four side margins, and the event
// texts expected in play order.
struct MarginCase {
    const char* name;
    int32_t width, height;
    double resolution;
    int16_t unitsIndex;
    int32_t uniformity;
    double uniform, top, left, bottom, right;
    std::vector<std::string> events;
};

class MarginEvents : public PluginTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(MarginEvents, PlaysEachNonZeroSideInOrder)
{
    const MarginCase& c = GetParam();
    OpenDocument(c.width, c.height, c.resolution);
    CanvasState& s = gCanvasState;
    // The shared canvas state is filled field by field before each run, so a row sets every margin
    // even when its mode ignores it, as in AllZeroPlaysNothing where the uniform 7 plays nothing
    // under kUniformNone.
    s.uniformity = c.uniformity;
    s.uniformMargin = c.uniform;
    s.marginTop = c.top;
    s.marginLeft = c.left;
    s.marginBottom = c.bottom;
    s.marginRight = c.right;
    EXPECT_EQ(ExecuteRelative(c.unitsIndex), 0);
    EXPECT_EQ(EventTexts(), c.events);
    // commandPlayed is expected to be 1 when at least one event played and 0 when none did.
    EXPECT_EQ(s.commandPlayed, c.events.empty() ? 0 : 1);
}

// Sides play in the order top, left, bottom, right, each anchored on the opposite side. In the
// percent row, 10% of the 500 start height gives 550 for top and 10% of the 1000 width gives 1100
// for left; bottom and right add again, reaching 600 and 1200. In the horizontal row the uniform 5
// replaces both 99s, top keeps 3, and the zero bottom plays nothing. In the inches row, 1000
// pixels at 300 per inch is 240 points, and one inch adds 72, giving 312.
const MarginCase kMarginCases[] = {
    {"TopPixels", 1000, 500, 72, 0, kUniformNone, 0, 10, 0, 0, 0, {"CnvS Hght=#Pxl:510 Vrtc=VrtL:Bttm"}},
    {"UniformPercentAllSidesOfTheStartSize",
     1000,
     500,
     72,
     1,
     kUniformBoth,
     10,
     0,
     0,
     0,
     0,
     {"CnvS Hght=#Pxl:550 Vrtc=VrtL:Bttm", "CnvS Wdth=#Pxl:1100 Hrzn=HrzL:Rght", "CnvS Hght=#Pxl:600 Vrtc=VrtL:Top ",
      "CnvS Wdth=#Pxl:1200 Hrzn=HrzL:Left"}},
    {"HorizontalUniformWithATopMargin",
     1000,
     500,
     72,
     0,
     kUniformHorizontal,
     5,
     3,
     99,
     0,
     99,
     {"CnvS Hght=#Pxl:503 Vrtc=VrtL:Bttm", "CnvS Wdth=#Pxl:1005 Hrzn=HrzL:Rght", "CnvS Wdth=#Pxl:1010 Hrzn=HrzL:Left"}},
    {"InchesOnAHighResolutionDocument", 1000, 500, 300, 4, kUniformNone, 0, 0, 1, 0, 0,
     {"CnvS Wdth=#Rlt:312 Hrzn=HrzL:Rght"}},
    {"NegativeShrinksFromThatSide", 1000, 500, 72, 0, kUniformNone, 0, 0, 0, 0, -50, {"CnvS Wdth=#Pxl:950 Hrzn=HrzL:Left"}},
    {"AllZeroPlaysNothing", 1000, 500, 72, 0, kUniformNone, 7, 0, 0, 0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Margins, MarginEvents, ::testing::ValuesIn(kMarginCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginTest, RecordedMarginsAreTheJobUnitValuesAfterUniformity)
{
    CanvasState& s = gCanvasState;
    s.uniformity = kUniformVertical;
    s.uniformMargin = 2;
    s.marginLeft = 1;
    ExecuteRelative(2);  // millimetres
    // Vertical uniformity puts the uniform 2 on top and bottom, while left keeps its own 1 and
    // right its 0.
    EXPECT_EQ(s.recordedTop, 2);
    EXPECT_EQ(s.recordedBottom, 2);
    EXPECT_EQ(s.recordedLeft, 1);
    EXPECT_EQ(s.recordedRight, 0);
    // The working margins stay in the job unit for the next run; only the
    // events carry points.
    EXPECT_EQ(s.marginLeft, 1);
    EXPECT_EQ(s.marginTop, 2);
    // Events run top, left, bottom, so the second event is the left side: the 1000-point width
    // plus one millimetre, which is 72/25.4 ≈ 2.834646 points.
    EXPECT_EQ(EventTexts()[1], "CnvS Wdth=#Rlt:1002.834646 Hrzn=HrzL:Rght");
}

TEST_F(PluginTest, FirstFailingSideStopsTheRest)
{
    CanvasState& s = gCanvasState;
    s.marginTop = s.marginLeft = s.marginBottom = s.marginRight = 10;
    // The next Play call, counted on from the calls already made, returns -9. That call is the top
    // side's, since top plays first.
    host.faults.FailNth("ActionControl.Play", host.faults.CallCount("ActionControl.Play") + 1, -9);
    const unsigned plays = host.faults.CallCount("ActionControl.Play");
    EXPECT_EQ(ExecuteRelative(0), -9);
    // Exactly one more Play call is made, so ExecuteRelative returns the error without trying
    // left, bottom or right.
    EXPECT_EQ(host.faults.CallCount("ActionControl.Play"), plays + 1);
    EXPECT_EQ(s.commandPlayed, 1);
    // Only the failed top side was tried, so the width is untouched.
    EXPECT_EQ(host.documents.Target()->Width(), 1000);
}

TEST_F(PluginTest, EditorRefusalStopsTheRestAndKeepsTheSidesBefore)
{
    CanvasState& s = gCanvasState;
    s.marginTop = 10;
    s.marginLeft = -1000;  // would leave no canvas: refused
    s.marginBottom = 10;
    EXPECT_NE(ExecuteRelative(0), 0);
    // Two events reach the host, the top and the refused left, so bottom is never sent. The height
    // keeps the top's 500 + 10.
    EXPECT_EQ(host.events.size(), 2u);
    EXPECT_EQ(host.documents.Target()->Height(), 510);
    EXPECT_EQ(host.documents.Target()->Width(), 1000);
}

}  // namespace
}  // namespace kestrow::test
