/*
 * Works out a canvas size change from an event descriptor and the open document. PlanCanvasSize
 * reads Wdth and Hght as unit floats in pixels or points and rounds them to whole pixels. It then
 * reads the Hrzn and Vrtc alignments and turns them into offsets of the old image within the new
 * canvas. The first problem found stops the plan, which then carries a status and a reason instead
 * of a change. A dimension the descriptor leaves out keeps the document's size.
 */
#include "editor/CanvasSizeEvent.h"

#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "model/StatusCodes.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

namespace kestrow::host {
namespace {

// These are the only accepted size units; sizes in kPoints are converted at the document's
// resolution per 72.
constexpr FourCode kPixels = FourCC("#Pxl");
constexpr FourCode kPoints = FourCC("#Rlt");

struct Refusal {
    HostStatus status;
    std::string reason;
};

// Whole pixels the way the plug-in's size labels show a size ("%.0f"): to
// the nearest, and a size halfway between two to the even one, so that
// 500.5 pixels makes 500 as the dialog said.
double NearestWholePixels(double exact)
{
    const double down = std::floor(exact);
    const double fraction = exact - down;
    // For example, 500.5 gives 500, 501.5 gives 502, and 500.6 gives 501.
    if (fraction > 0.5) return down + 1;
    if (fraction < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// Resolves one dimension to whole pixels, or says why it cannot be made.
std::optional<Refusal> ReadDimension(const Descriptor& descriptor, FourCode key, double resolution, int32_t& pixels)
{
    const Item* item = descriptor.Find(key);
    const std::string name = FourCodeText(key);
    // An absent key is not an error, and pixels keeps the value the caller put in it.
    if (!item) return std::nullopt;
    if (item->type != itemtype::kUnitFloat)
        return Refusal{kHostStatusWrongType, name + " is '" + FourCodeText(item->type) + "', not a unit float"};
    const auto [unit, value] = std::get<UnitFloat>(item->value);
    if (unit != kPixels && unit != kPoints)
        return Refusal{kHostStatusBadValue, name + " has unit '" + FourCodeText(unit) + "'; only #Pxl and #Rlt are accepted"};
    if (!std::isfinite(value)) return Refusal{kHostStatusBadValue, name + " is not a finite number"};
    // For example, 72 points at a resolution of 300 give 300 pixels.
    const double exact = unit == kPixels ? value : value * resolution / 72.0;
    const double rounded = NearestWholePixels(exact);
    // The range is tested on the rounded value, but the message shows the exact value before
    // rounding.
    if (rounded < kMinCanvasPixels || rounded > kMaxCanvasPixels) {
        char pixels[32];
        std::snprintf(pixels, sizeof pixels, "%.6g", exact);
        return Refusal{kHostStatusBadValue, name + " of " + pixels + " pixels is outside 1 to 300000 pixels"};
    }
    // The target is written only on success, so a refused dimension leaves it unchanged.
    pixels = static_cast<int32_t>(rounded);
    return std::nullopt;
}

// Where along one axis the old image lands: 0 (start), 1 (centre) or 2
// (end). An alignment is needed only for an axis whose size the event sets;
// when given, it must be one of the three values of its type.
struct Alignment {
    std::optional<int> position;
    bool present;
};

Alignment ReadAlignment(const Descriptor& descriptor, FourCode key, FourCode type, const FourCode (&values)[3])
{
    // An absent key gives no position and is marked as not present.
    if (!descriptor.Has(key)) return Alignment{std::nullopt, false};
    const auto alignment = descriptor.GetEnumerated(key);
    // A present alignment with the wrong enumeration type, or with a value outside the three,
    // counts as present but unreadable, and PlanCanvasSize refuses it.
    if (alignment && alignment->type == type)
        for (int i = 0; i < 3; ++i)
            if (alignment->value == values[i]) return Alignment{i, true};
    return Alignment{std::nullopt, true};
}

int32_t Offset(int position, int32_t oldSize, int32_t newSize)
{
    // Growing from 100 to 151 pixels gives 25 for centre (integer division) and 51 for end.
    // Shrinking gives negative offsets: 100 to 50, centred, gives -25.
    const int32_t grown = newSize - oldSize;
    return position == 0 ? 0 : position == 1 ? grown / 2 : grown;
}

}  // namespace

CanvasSizePlan PlanCanvasSize(const Descriptor& descriptor, const Document& document)
{
    static constexpr FourCode kHorizontal[3] = {FourCC("Left"), FourCC("Cntr"), FourCC("Rght")};
    static constexpr FourCode kVertical[3] = {FourCC("Top "), FourCC("Cntr"), FourCC("Bttm")};
    CanvasSizePlan plan;
    int32_t width = document.Width();
    int32_t height = document.Height();
    // Width is read before height, so when both are bad, the width's reason is the one reported.
    for (auto [key, target] : {std::pair{FourCC("Wdth"), &width}, std::pair{FourCC("Hght"), &height}}) {
        if (auto refusal = ReadDimension(descriptor, key, document.Resolution(), *target)) {
            plan.status = refusal->status;
            plan.reason = refusal->reason;
            return plan;
        }
    }
    const Alignment horizontal = ReadAlignment(descriptor, FourCC("Hrzn"), FourCC("HrzL"), kHorizontal);
    const Alignment vertical = ReadAlignment(descriptor, FourCC("Vrtc"), FourCC("VrtL"), kVertical);
    // An unreadable alignment is refused even on an axis whose size is not set, and a size that
    // comes without its alignment is refused as well.
    for (auto [name, alignment, sized] : {std::tuple{"Hrzn", horizontal, descriptor.Has(FourCC("Wdth"))},
                                         std::tuple{"Vrtc", vertical, descriptor.Has(FourCC("Hght"))}}) {
        if (alignment.present && !alignment.position) {
            plan.status = kHostStatusBadValue;
            plan.reason = std::string(name) + " alignment is not one of its three values";
            return plan;
        }
        if (sized && !alignment.present) {
            plan.status = kHostStatusBadValue;
            plan.reason = std::string(name) + " alignment is missing";
            return plan;
        }
    }
    // An axis with no alignment, which can pass only when its size is not set, is treated as
    // centred; its size stays the same, so its offset is 0.
    plan.change = CanvasChange{document.Width(), document.Height(), width, height,
                               Offset(horizontal.position.value_or(1), document.Width(), width),
                               Offset(vertical.position.value_or(1), document.Height(), height)};
    return plan;
}

}  // namespace kestrow::host
