/*
 * Tests the simulated host's canvas-size event and document queries through its descriptor,
 * reference and control suites. The CanvasSize fixture fills a descriptor through a callback,
 * plays it with control->Play and frees both it and any result. Table cases check that refused
 * sizes, units and alignments leave the document, its image offset and its history untouched, yet
 * log one event with a status and a reason. Accepted cases check point conversion at the
 * document's resolution, half-to-even rounding and where the old image lands. Further tests cover
 * result ownership, Get answers and which sizes DocumentSet opens.
 */
#include "HostFixture.h"

#include "model/FourCodeText.h"
#include "model/StatusCodes.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

namespace kestrow::host::testing {
namespace {

constexpr FourCode kPixels = FourCC("#Pxl");
constexpr FourCode kPoints = FourCC("#Rlt");

class CanvasSize : public HostFixture {
public:  // the case tables below fill descriptors through these
    // Plays 'CnvS' with a descriptor built by `fill`; frees what it made.
    HostStatus Play(const std::function<void(ActionDescriptorHandle)>& fill, FourCode event = FourCC("CnvS"))
    {
        ActionDescriptorHandle d = MakeDescriptor();
        fill(d);
        ActionDescriptorHandle result = nullptr;
        const HostStatus status = control->Play(&result, event, d, 2);
        // A refused play may hand back nothing, so the result is freed only when it is set.
        if (result) descriptors->Free(result);
        descriptors->Free(d);
        return status;
    }

    // A bare double with no unit, used to show that a Wdth without a unit is refused as
    // kHostStatusWrongType.
    void PlainWidth(ActionDescriptorHandle d, double value) { descriptors->PutFloat(d, FourCC("Wdth"), value); }
    void Width(ActionDescriptorHandle d, FourCode unit, double value) { descriptors->PutUnitFloat(d, FourCC("Wdth"), unit, value); }
    void Height(ActionDescriptorHandle d, FourCode unit, double value) { descriptors->PutUnitFloat(d, FourCC("Hght"), unit, value); }
    // Key, type and value must be four-character literals; the array size of 5 counts the closing
    // zero.
    void Enumerated(ActionDescriptorHandle d, const char (&key)[5], const char (&type)[5], const char (&value)[5])
    {
        descriptors->PutEnumerated(d, FourCC(key), FourCC(type), FourCC(value));
    }
    void Align(ActionDescriptorHandle d, const char (&h)[5], const char (&v)[5])
    {
        descriptors->PutEnumerated(d, FourCC("Hrzn"), FourCC("HrzL"), FourCC(h));
        descriptors->PutEnumerated(d, FourCC("Vrtc"), FourCC("VrtL"), FourCC(v));
    }
};

// The fill takes the fixture as a parameter, so the table captures no `this` and each case is
// applied to the fixture where it runs.
struct RefusalCase {
    const char* name;
    std::function<void(CanvasSize&, ActionDescriptorHandle)> fill;
    HostStatus status;
};

// Every refused event leaves the document exactly as it was, adds no
// history, and is logged with its status.
TEST_F(CanvasSize, RefusedEventsLeaveTheDocumentUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The document is opened at 72 px/in, so points equal pixels here: 300000.6 pt rounds to
    // 300001, over the limit, as does 300000.51 px. Both 0.49 and 0.5 round to 0, the exact half
    // going to the even neighbour.
    const std::vector<RefusalCase> cases = {
        {"zero width", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 0); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"rounds to zero", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 0.49); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"negative height", [](CanvasSize& t, auto d) { t.Height(d, kPixels, -5); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"over 300000", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 300000.51); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"halfway to zero", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 0.5); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"points over the limit", [](CanvasSize& t, auto d) { t.Width(d, kPoints, 300000.6); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"NaN", [nan](CanvasSize& t, auto d) { t.Width(d, kPixels, nan); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"infinity", [inf](CanvasSize& t, auto d) { t.Height(d, kPoints, inf); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"percent unit", [](CanvasSize& t, auto d) { t.Width(d, FourCC("#Prc"), 50); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
        {"plain double width", [](CanvasSize& t, auto d) {
             t.PlainWidth(d, 800); t.Align(d, "Left", "Top "); }, kHostStatusWrongType},
        {"width without Hrzn", [](CanvasSize& t, auto d) {
             // A valid size is still refused when the alignment for it is missing, of another type
             // or unknown; a Vrtc alone is not enough for a width.
             t.Width(d, kPixels, 800); t.Enumerated(d, "Vrtc", "VrtL", "Top "); }, kHostStatusBadValue},
        {"unknown Hrzn value", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 800); t.Align(d, "Top ", "Top "); }, kHostStatusBadValue},
        {"Hrzn of another type", [](CanvasSize& t, auto d) {
             t.Width(d, kPixels, 800); t.Enumerated(d, "Hrzn", "ADSt", "Left"); }, kHostStatusBadValue},
        {"bad Vrtc with only a width", [](CanvasSize& t, auto d) { t.Width(d, kPixels, 800); t.Align(d, "Left", "Left"); }, kHostStatusBadValue},
        {"one bad size among good", [](CanvasSize& t, auto d) {
             // One bad size refuses the whole event, so the good width is not applied either.
             t.Width(d, kPixels, 800); t.Height(d, kPixels, 0); t.Align(d, "Left", "Top "); }, kHostStatusBadValue},
    };
    // One document serves every case, so each check also proves that no earlier refusal changed
    // it.
    Document& document = host.documents.Open(1000, 500, 72);
    for (const auto& c : cases) {
        // The log count taken before the play lets the check see that exactly one event was logged
        // for this case.
        const size_t logged = host.events.size();
        EXPECT_EQ(Play([&](ActionDescriptorHandle d) { c.fill(*this, d); }), c.status) << c.name;
        EXPECT_EQ(document.Width(), 1000) << c.name;
        EXPECT_EQ(document.Height(), 500) << c.name;
        EXPECT_EQ(document.ImageX(), 0) << c.name;
        EXPECT_EQ(document.ImageY(), 0) << c.name;
        EXPECT_TRUE(document.History().empty()) << c.name;
        ASSERT_EQ(host.events.size(), logged + 1) << c.name;
        EXPECT_EQ(host.events.back().status, c.status) << c.name;
        EXPECT_FALSE(host.events.back().reason.empty()) << c.name;
    }
}

TEST_F(CanvasSize, OtherEventsAndAMissingDocumentAreRefused)
{
    auto fill = [&](ActionDescriptorHandle d) { Width(d, kPixels, 800); Align(d, "Left", "Top "); };
    // Played before any document is open.
    EXPECT_EQ(Play(fill), kHostStatusNoDocument);
    Document& document = host.documents.Open(1000, 500, 72);
    EXPECT_EQ(Play(fill, FourCC("Mk  ")), kHostStatusEventNotHandled);
    EXPECT_EQ(document.Width(), 1000);
    ActionDescriptorHandle result = nullptr;
    // A null descriptor is refused as a bad parameter, and no result is handed back.
    EXPECT_EQ(control->Play(&result, FourCC("CnvS"), nullptr, 2), kHostStatusBadParameter);
    EXPECT_EQ(result, nullptr);
}

TEST_F(CanvasSize, PointsAreConvertedAtTheDocumentResolutionAndRounded)
{
    struct Case {
        double resolution;
        double points;
        int32_t pixels;
    };
    // Pixels are points / 72 x resolution: 72 pt at 300 is 300, and 10 pt at 96 is 13.33, so 13.
    // 0.3 pt at 150 is 0.625, so 1, and 240 pt at 300 is 1000. 100.5 pt at 72 rounds to the even
    // 100, and 101.5 to 102.
    const Case cases[] = {
        {300, 72, 300},    {72, 100.4, 100}, {72, 100.5, 100}, {72, 101.5, 102}, {96, 10, 13},
        {150, 0.3, 1},     {300, 240.0, 1000}, {72, 72000, 72000},
    };
    for (const auto& c : cases) {
        host.documents.CloseAll();
        Document& document = host.documents.Open(500, 500, c.resolution);
        ASSERT_EQ(Play([&](ActionDescriptorHandle d) { Width(d, kPoints, c.points); Align(d, "Left", "Top "); }), 0)
            << c.points << " pt at " << c.resolution;
        EXPECT_EQ(document.Width(), c.pixels) << c.points << " pt at " << c.resolution;
        EXPECT_EQ(document.Height(), 500) << "a missing Hght keeps the height";
    }
}

// A fractional size becomes the whole pixels the plug-in's labels show for
// it ("%.0f"): the nearest, and halfway between two the even one.
TEST_F(CanvasSize, FractionalPixelsRoundAsTheLabelsShowThem)
{
    struct Case {
        double pixels;
        int32_t made;
    };
    // Exact halves go to the even neighbour: 500.5 to 500, 2.5 to 2, and 300000.5 to 300000, which
    // stays within the limit. Anything else goes to the nearest whole pixel, as 500.50001 to 501
    // and 0.75 to 1.
    const Case cases[] = {{500.5, 500},     {501.5, 502},   {499.5, 500}, {500.49999, 500}, {500.50001, 501},
                          {1.5, 2},         {2.5, 2},       {0.75, 1},    {299999.5, 300000}, {300000.5, 300000}};
    for (const auto& c : cases) {
        host.documents.CloseAll();
        Document& document = host.documents.Open(1000, 1000, 72);
        ASSERT_EQ(Play([&](ActionDescriptorHandle d) { Height(d, kPixels, c.pixels); Align(d, "Left", "Top "); }), 0)
            << c.pixels;
        char shown[32];
        // The same value formatted as the plug-in's labels do; the check requires the made height
        // to print as the same text.
        std::snprintf(shown, sizeof shown, "%.0f", c.pixels);
        EXPECT_EQ(document.Height(), c.made) << c.pixels;
        EXPECT_EQ(std::to_string(document.Height()), shown) << c.pixels << " is shown otherwise";
    }
}

TEST_F(CanvasSize, AlignmentPlacesTheOldImageOnTheNewCanvas)
{
    struct Case {
        const char* horizontal;
        const char* vertical;
        int32_t newWidth, newHeight;
        int32_t x, y;
    };
    // With a 1000 x 500 image, Cntr puts it at half the added space, (1200 - 1000) / 2 = 100, and
    // Rght or Bttm at all of it. A smaller canvas gives negative offsets, as Rght at 800 - 1000 =
    // -200. Cntr on 997 gives -1.5, which comes out as -1.
    const Case cases[] = {
        {"Left", "Top ", 1200, 700, 0, 0},       {"Cntr", "Cntr", 1200, 700, 100, 100},
        {"Rght", "Bttm", 1200, 700, 200, 200},   {"Rght", "Top ", 800, 300, -200, 0},
        {"Cntr", "Bttm", 997, 497, -1, -3},
    };
    for (const auto& c : cases) {
        host.documents.CloseAll();
        Document& document = host.documents.Open(1000, 500, 72);
        const HostStatus status = Play([&](ActionDescriptorHandle d) {
            Width(d, kPixels, c.newWidth);
            Height(d, kPixels, c.newHeight);
            // The table's texts go through FourCodeFromText and are dereferenced at once, since
            // each is exactly four characters.
            descriptors->PutEnumerated(d, FourCC("Hrzn"), FourCC("HrzL"), *FourCodeFromText(c.horizontal));
            descriptors->PutEnumerated(d, FourCC("Vrtc"), FourCC("VrtL"), *FourCodeFromText(c.vertical));
        });
        ASSERT_EQ(status, 0) << c.horizontal << c.vertical;
        EXPECT_EQ(document.Width(), c.newWidth);
        EXPECT_EQ(document.Height(), c.newHeight);
        EXPECT_EQ(document.ImageX(), c.x) << c.horizontal;
        EXPECT_EQ(document.ImageY(), c.y) << c.vertical;
    }
}

TEST_F(CanvasSize, PlayHandsBackAResultDescriptorTheCallerOwns)
{
    host.documents.Open(1000, 500, 72);
    ActionDescriptorHandle d = MakeDescriptor();
    Height(d, kPixels, 520);
    descriptors->PutEnumerated(d, FourCC("Vrtc"), FourCC("VrtL"), FourCC("Bttm"));
    // Marked just before the play, so the leak report after it counts only handles the play made.
    const uint64_t mark = host.handles.Mark();
    ActionDescriptorHandle result = nullptr;
    ASSERT_EQ(control->Play(&result, FourCC("CnvS"), d, 2), 0);
    ASSERT_NE(result, nullptr);
    FourCode unit = 0;
    double height = 0;
    EXPECT_EQ(descriptors->GetUnitFloat(result, FourCC("Hght"), &unit, &height), 0);
    EXPECT_EQ(height, 520);
    // One handle made by the play is still alive before the Free below: the result, which the
    // caller must free.
    EXPECT_EQ(host.handles.RecordLeaksSince(mark).size(), 1u);
    EXPECT_EQ(descriptors->Free(result), 0);
    descriptors->Free(d);
    ASSERT_EQ(host.events.size(), 1u);
    ASSERT_EQ(host.events[0].items.size(), 2u) << "the log keeps the descriptor as played";
    EXPECT_EQ(host.events[0].items[0].key, FourCC("Hght"));
    EXPECT_EQ(host.events[0].items[1].key, FourCC("Vrtc"));
}

TEST_F(CanvasSize, GetAnswersSizeInPointsAndResolutionInPixelsPerInch)
{
    host.documents.Open(3000, 1500, 300);
    struct Case {
        FourCode key;
        FourCode unit;
        double value;
    };
    // 3000 x 1500 pixels at 300 px/in is 10 x 5 in, so 720 x 360 pt; the resolution is answered in
    // its own #Rsl unit.
    for (const auto& c : {Case{FourCC("Wdth"), kPoints, 720}, Case{FourCC("Hght"), kPoints, 360},
                          Case{FourCC("Rslt"), FourCC("#Rsl"), 300}}) {
        ActionReferenceHandle reference = TargetReference(c.key);
        ActionDescriptorHandle result = nullptr;
        ASSERT_EQ(control->Get(&result, reference), 0);
        FourCode unit = 0;
        double value = 0;
        EXPECT_EQ(descriptors->GetUnitFloat(result, c.key, &unit, &value), 0);
        EXPECT_EQ(unit, c.unit);
        EXPECT_DOUBLE_EQ(value, c.value);
        uint32_t count = 0;
        descriptors->GetCount(result, &count);
        EXPECT_EQ(count, 1u) << "a property reference answers that property only";
        descriptors->Free(result);
        references->Free(reference);
    }
    // A reference with no property asks for the whole document, and the answer carries all three
    // keys.
    ActionReferenceHandle whole = TargetReference();
    ActionDescriptorHandle result = nullptr;
    ASSERT_EQ(control->Get(&result, whole), 0);
    for (FourCode key : {FourCC("Wdth"), FourCC("Hght"), FourCC("Rslt")}) {
        HostBool has = 0;
        descriptors->HasKey(result, key, &has);
        EXPECT_TRUE(has);
    }
    descriptors->Free(result);
    references->Free(whole);
}

TEST_F(CanvasSize, GetFailsWithoutADocumentOrATargetPart)
{
    // Asked before any document is open.
    ActionReferenceHandle reference = TargetReference(FourCC("Wdth"));
    ActionDescriptorHandle result = nullptr;
    EXPECT_EQ(control->Get(&result, reference), kHostStatusNoDocument);
    EXPECT_EQ(result, nullptr);
    host.documents.Open(100, 100, 72);
    // A property part with no target part beneath it; the test only requires a non-zero status.
    ActionReferenceHandle propertyOnly = nullptr;
    references->Make(&propertyOnly);
    references->PutProperty(propertyOnly, FourCC("Prpr"), FourCC("Wdth"));
    EXPECT_NE(control->Get(&result, propertyOnly), 0);
    EXPECT_EQ(result, nullptr);
    // A property the document does not answer is refused with kHostStatusNoSuchKey.
    ActionReferenceHandle unknownProperty = TargetReference(FourCC("Zzzz"));
    EXPECT_EQ(control->Get(&result, unknownProperty), kHostStatusNoSuchKey);
    references->Free(reference);
    references->Free(propertyOnly);
    references->Free(unknownProperty);
}

}  // namespace
// The editor opens no document it could not measure: sizes outside 1 to
// 300000 pixels and resolutions outside 0.01 to 1000000 pixels per inch, NaN
// and the infinities among them, are refused and nothing is opened.
TEST(Documents, ImpossibleSizesAndResolutionsAreRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int32_t width, height;
        double resolution;
    };
    // Each case breaks one bound. Width 0 and height 300001 break the size limits. Resolutions of
    // 0.009 and the subnormal 1e-310 fall below 0.01, and 1000000.5 lies above 1000000. The rest
    // are NaN, infinity and a negative resolution.
    const Case refused[] = {{0, 1, 72},   {1, 300001, 72}, {1, 1, 0.009},     {1, 1, 1e-310},
                            {1, 1, nan},  {1, 1, inf},     {1, 1, 1000000.5}, {1, 1, -72}};
    DocumentSet documents;
    for (const Case& c : refused)
        EXPECT_THROW(documents.Open(c.width, c.height, c.resolution), std::invalid_argument)
            << c.width << " x " << c.height << " at " << c.resolution;
    // A refused open leaves nothing behind in the set.
    EXPECT_TRUE(documents.All().empty());
    // The bounds themselves are accepted: 300000 pixels at 0.01 and 1 pixel at 1000000.
    EXPECT_NO_THROW(documents.Open(300000, 300000, 0.01));
    EXPECT_NO_THROW(documents.Open(1, 1, 1000000));
}

}  // namespace kestrow::host::testing
