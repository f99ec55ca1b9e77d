// Part of the validator's own model: every unit label, code and factor and
// every anchor code below is written again here on purpose, from the
// module's documented behaviour rather than from the plug-in's sources, so
// that a wrong table in the plug-in shows as a violation, not as a copy.
#include "validate/PlaybackModel.h"

#include "editor/CanvasSizeEvent.h"
#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "validate/ItemCompare.h"

#include <algorithm>
#include <optional>

namespace kestrow::validate {
namespace {

using host::Descriptor;
using host::Item;

// How a job unit is played: factor converts a value in the job unit, eventUnit goes on the played
// unit-float items, and pixelFlag makes MeasureDocument give pixels instead of points.
struct ExecutionUnit {
    double factor;
    FourCode eventUnit;
    bool pixelFlag;
};

// The index follows kUnitCodes; relative marks margin mode, where a percentage becomes a fraction
// that ExpectedEvents multiplies by the document's base size.
ExecutionUnit ExecutionUnitFor(int32_t index, bool relative)
{
    switch (index) {
    case 0: return {1, FourCC("#Pxl"), true};
    // Percent plays in pixels: absolute mode keeps factor 1 and scales the measured size itself,
    // while relative mode turns 20 into 0.2.
    case 1: return {relative ? 0.01 : 1, FourCC("#Pxl"), true};
    // Physical units become points: 72 points per inch over 25.4 mm gives 2.8346 per millimetre,
    // so 10 mm plays as 28.35 '#Rlt'.
    case 2: return {2.834645669291339, FourCC("#Rlt"), false};
    case 3: return {28.346456692913385, FourCC("#Rlt"), false};
    case 4: return {72, FourCC("#Rlt"), false};
    case 5: return {1, FourCC("#Rlt"), false};
    case 6: return {12, FourCC("#Rlt"), false};
    default: return {1, FourCC("#Pxl"), false};
    }
}

const FourCode kUnitCodes[7] = {FourCC("RrPx"), FourCC("RrPr"), FourCC("RrMm"), FourCC("RrCm"),
                                FourCC("RrIn"), FourCC("RrPt"), FourCC("RrPi")};

int32_t UnitsIndexOf(FourCode code)
{
    for (int32_t i = 1; i < 7; ++i)
        if (kUnitCodes[i] == code) return i;
    return 0;
}

// Gives 1, 2 or 3 for the near, middle and far side and 0 otherwise; the axis is not checked, so
// 'AdTp' under 'Hrzn' counts as left.
int32_t AlignmentIndex(FourCode code)
{
    if (code == FourCC("AdLf") || code == FourCC("AdTp")) return 1;
    if (code == FourCC("AdCH")) return 2;
    if (code == FourCC("AdRg") || code == FourCC("AdBt")) return 3;
    return 0;
}

FourCode AnchorCode(int32_t anchor, bool horizontal)
{
    if (anchor < 1 || anchor > 9) return 0;
    // Anchors 1–9 run row by row over a 3×3 grid: anchor 6 is column (6-1)%3 = 2, 'AdRg', and row
    // (6-1)/3 = 1, 'AdCH'.
    const int32_t step = horizontal ? (anchor - 1) % 3 : (anchor - 1) / 3;
    static const FourCode columns[3] = {FourCC("AdLf"), FourCC("AdCH"), FourCC("AdRg")};
    static const FourCode rows[3] = {FourCC("AdTp"), FourCC("AdCH"), FourCC("AdBt")};
    return horizontal ? columns[step] : rows[step];
}

FourCode EventAlignment(int32_t anchor, bool horizontal)
{
    const bool inside = anchor >= 1 && anchor <= 9;
    // Same grid as AnchorCode, but an anchor outside 1–9 takes step 2 and plays as 'Rght' and
    // 'Bttm'.
    const int32_t step = inside ? (horizontal ? (anchor - 1) % 3 : (anchor - 1) / 3) : 2;
    static const FourCode columns[3] = {FourCC("Left"), FourCC("Cntr"), FourCC("Rght")};
    static const FourCode rows[3] = {FourCC("Top "), FourCC("Cntr"), FourCC("Bttm")};
    return horizontal ? columns[step] : rows[step];
}

// The document's size as the module measures it: the host answers points
// and the resolution; with the pixel flag the module turns points into pixels.
struct Measure {
    double width, height;
};

Measure MeasureDocument(const host::Document& document, bool pixelFlag)
{
    const double r = document.Resolution();
    Measure m{document.Width() * 72.0 / r, document.Height() * 72.0 / r};
    // Sizes start in points (pixels × 72 / resolution). With the pixel flag and a resolution other
    // than 72 they are multiplied back by resolution / 72, so 300 px at 150 ppi gives 144 pt, then
    // 300.
    if (r != 72.0 && pixelFlag) {
        m.width = (r * m.width) * 0.013888888888888888;
        m.height = (r * m.height) * 0.013888888888888888;
    }
    return m;
}

Item UnitFloatItem(FourCode key, FourCode unit, double value)
{
    return Item{key, host::itemtype::kUnitFloat, host::UnitFloat{unit, value}};
}

Item EnumItem(FourCode key, FourCode type, FourCode value)
{
    return Item{key, host::itemtype::kEnumerated, host::Enumerated{type, value}};
}

// Replays the events the host applied, so each expected event is worked
// out from the document as the module measured it at that point.
class Replay {
public:
    explicit Replay(const host::DocumentState& before)
        : document_(before.id, before.width, before.height, before.resolution) {}
    const host::Document& Document() const { return document_; }
    void Apply(const host::PlayedEvent& event)
    {
        if (event.status != 0) return;
        Descriptor d;
        for (const auto& item : event.items) d.Put(item.key, item.type, item.value);
        // The host's canvas-size planner works out the change; a failed plan leaves the replayed
        // document as it was.
        const host::CanvasSizePlan plan = host::PlanCanvasSize(d, document_);
        if (plan.status == 0) document_.Apply(plan.change);
    }

private:
    host::Document document_;
};

}  // namespace

void PlaybackModel::Read(const Descriptor& descriptor)
{
    State& s = state_;
    const auto units = descriptor.GetEnumerated(FourCC("RlrU"));
    // A missing 'RlrU' is looked up as code -1, which matches no unit and so falls back to index
    // 0, pixels.
    s.unitsIndex = UnitsIndexOf(units ? units->value : FourCode(-1));
    const auto horizontal = descriptor.GetEnumerated(FourCC("Hrzn"));
    const auto vertical = descriptor.GetEnumerated(FourCC("Vrtc"));
    const int32_t h = AlignmentIndex(horizontal ? horizontal->value : 0);
    const int32_t v = AlignmentIndex(vertical ? vertical->value : 0);
    // Right (h 3) with centre (v 2) gives (2-1)*3+3 = 6. A lone horizontal alignment takes the top
    // row, a lone vertical one the left column, and no alignment means relative mode.
    s.anchor = h && v ? (v - 1) * 3 + h : h ? h : v ? (v - 1) * 3 + 1 : 0;
    if (s.anchor != 0) {
        // changedDims holds bit 1 for width and bit 2 for height. A size the descriptor lacks
        // keeps its earlier value, and with neither size present changedDims stays 0.
        s.changedDims = 0;
        if (auto width = descriptor.GetFloat(FourCC("Wdth"))) {
            s.newWidth = *width;
            s.changedDims = 1;
        }
        if (auto height = descriptor.GetFloat(FourCC("Hght"))) {
            s.newHeight = *height;
            s.changedDims += 2;
        }
        s.absoluteMode = true;
    } else {
        const FourCode keys[4] = {FourCC("Top "), FourCC("Left"), FourCC("Btom"), FourCC("Rght")};
        // Missing margins become 0, and a zero margin plays no event and is not recorded.
        for (int side = 0; side < 4; ++side) s.margins[side] = descriptor.GetFloat(keys[side]).value_or(0.0);
        s.absoluteMode = false;
    }
    s.known = true;
}

// Also stores the job values as the recorded ones that ExpectedRecording writes; runs without a
// descriptor reach here with the state that earlier runs left.
std::vector<std::vector<Item>> PlaybackModel::ExpectedEvents(const host::RunReport& report,
                                                             const host::DocumentState& before)
{
    State& s = state_;
    Replay replay(before);
    std::vector<std::vector<Item>> events;
    // The sizes and margins are converted for the events only; they stay in
    // the job unit, so the next run without a descriptor repeats this one.
    if (s.absoluteMode) {
        s.recordedWidth = s.newWidth;
        s.recordedHeight = s.newHeight;
        // Absolute mode plays percent with factor 1: 50 % of a document measured at 400 pixels
        // wide gives 400 × 50 × 0.01 = 200 '#Pxl'.
        const ExecutionUnit unit = ExecutionUnitFor(s.unitsIndex, false);
        double width = s.newWidth * unit.factor;
        double height = s.newHeight * unit.factor;
        const Measure m = MeasureDocument(replay.Document(), unit.pixelFlag);
        if (s.unitsIndex == 1) {
            width = (m.width * width) * 0.01;
            height = (m.height * height) * 0.01;
        }
        std::vector<Item> items;
        // Only the sizes whose bits are set are played, but both alignment items always follow.
        if (s.changedDims == 1 || s.changedDims == 3) items.push_back(UnitFloatItem(FourCC("Wdth"), unit.eventUnit, width));
        if (s.changedDims == 2 || s.changedDims == 3) items.push_back(UnitFloatItem(FourCC("Hght"), unit.eventUnit, height));
        items.push_back(EnumItem(FourCC("Hrzn"), FourCC("HrzL"), EventAlignment(s.anchor, true)));
        items.push_back(EnumItem(FourCC("Vrtc"), FourCC("VrtL"), EventAlignment(s.anchor, false)));
        events.push_back(std::move(items));
        return events;
    }

    struct Side {
        FourCode dimension, alignmentKey, alignmentType, alignment;
        bool vertical;
    };
    // Indexed like margins (top, left, bottom, right): each margin grows one dimension with the
    // document held at the opposite side, so a top margin adds height aligned at the bottom.
    static const Side sides[4] = {
        {FourCC("Hght"), FourCC("Vrtc"), FourCC("VrtL"), FourCC("Bttm"), true},
        {FourCC("Wdth"), FourCC("Hrzn"), FourCC("HrzL"), FourCC("Rght"), false},
        {FourCC("Hght"), FourCC("Vrtc"), FourCC("VrtL"), FourCC("Top "), true},
        {FourCC("Wdth"), FourCC("Hrzn"), FourCC("HrzL"), FourCC("Left"), false},
    };
    const ExecutionUnit unit = ExecutionUnitFor(s.unitsIndex, true);
    double margins[4];
    for (int side = 0; side < 4; ++side) {
        s.recordedMargins[side] = s.margins[side];
        margins[side] = s.margins[side] * unit.factor;
    }
    // base is measured once, so every percent margin is a share of the original size; present is
    // measured again on the replayed document for each side.
    const Measure base = MeasureDocument(replay.Document(), unit.pixelFlag);
    for (int side = 0; side < 4; ++side) {
        const double margin = margins[side];
        if (margin == 0.0) continue;
        const Measure present = MeasureDocument(replay.Document(), unit.pixelFlag);
        const Side& k = sides[side];
        const double size = k.vertical ? present.height : present.width;
        // A 20 % top margin on a 500-pixel-high document adds 0.2 × 500 = 100 to the present
        // height, giving 600; other units add the converted margin itself.
        const double dimension = s.unitsIndex == 1 ? size + margin * (k.vertical ? base.height : base.width) : size + margin;
        events.push_back({UnitFloatItem(k.dimension, unit.eventUnit, dimension),
                          EnumItem(k.alignmentKey, k.alignmentType, k.alignment)});
        // The module stops at the first side the host refuses.
        const size_t played = events.size() - 1;
        // When the run played fewer events, this one stays expected and the loop ends, so Follow
        // reports the count difference.
        if (played >= report.events.size()) break;
        replay.Apply(report.events[played]);
        if (report.events[played].status != 0) break;
    }
    return events;
}

// Keys come in the order width, height, horizontal anchor, vertical anchor, or top, left, bottom,
// right, with 'RlrU' last; CheckRecording checks the same orders.
Descriptor PlaybackModel::ExpectedRecording() const
{
    const State& s = state_;
    Descriptor d;
    if (s.absoluteMode) {
        const bool width = (s.changedDims & 1) != 0;
        const bool height = (s.changedDims & 2) != 0;
        if (width) d.PutFloat(FourCC("Wdth"), s.recordedWidth);
        if (height) d.PutFloat(FourCC("Hght"), s.recordedHeight);
        // Each anchor is recorded only with its own size, so a width-only job records no 'Vrtc'.
        if (width) d.PutEnumerated(FourCC("Hrzn"), FourCC("ADSt"), AnchorCode(s.anchor, true));
        if (height) d.PutEnumerated(FourCC("Vrtc"), FourCC("ADSt"), AnchorCode(s.anchor, false));
    } else {
        const FourCode keys[4] = {FourCC("Top "), FourCC("Left"), FourCC("Btom"), FourCC("Rght")};
        for (int side = 0; side < 4; ++side)
            if (s.recordedMargins[side] != 0.0) d.PutFloat(keys[side], s.recordedMargins[side]);
    }
    const int32_t units = s.unitsIndex >= 0 && s.unitsIndex < 7 ? s.unitsIndex : 0;
    d.PutEnumerated(FourCC("RlrU"), FourCC("RlrU"), kUnitCodes[units]);
    return d;
}

std::vector<std::string> PlaybackModel::Follow(const host::RunRequest& request, const host::RunReport& report,
                                               const host::DocumentState& before)
{
    // Only a run that passed parameters reads a descriptor and is checked for a recording; without
    // a descriptor the previous job is expected again.
    const bool record = report.parametersPassed;
    const bool reads = record && request.descriptor.has_value();
    if (reads) Read(*request.descriptor);
    if (!state_.known) return {};

    std::vector<std::string> differences;
    const auto expected = ExpectedEvents(report, before);
    if (expected.size() != report.events.size()) {
        differences.push_back("played " + std::to_string(report.events.size()) + " event(s) where " +
                              std::to_string(expected.size()) + " were due");
    }
    for (size_t i = 0; i < expected.size() && i < report.events.size(); ++i) {
        const auto& event = report.events[i];
        const std::string which = "event " + std::to_string(i + 1) + ": ";
        if (event.event != FourCC("CnvS")) differences.push_back(which + "played '" + host::FourCodeText(event.event) + "'");
        if (auto difference = CompareItems(expected[i], event.items))
            differences.push_back(which + *difference);
    }
    // A refused event fails the command, which then records nothing.
    const auto refused = std::find_if(report.events.begin(), report.events.end(),
                                      [](const host::PlayedEvent& event) { return event.status != 0; });
    // With any refused event, a recording is itself the difference, and a missing one is correct.
    if (record && refused != report.events.end()) {
        if (report.recorded)
            differences.push_back("recorded " + DescribeItems(report.recorded->Items()) + " although the editor refused event " +
                                  std::to_string(refused - report.events.begin() + 1));
    } else if (record) {
        const Descriptor recording = ExpectedRecording();
        if (!report.recorded) {
            differences.push_back("recorded nothing where " + DescribeItems(recording.Items()) + " was due");
        } else if (auto difference = CompareItems(recording.Items(), report.recorded->Items())) {
            differences.push_back("recording: " + *difference);
        }
    }
    return differences;
}

}  // namespace kestrow::validate
