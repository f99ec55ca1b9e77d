// Part of the validator's own model: every unit label, code and factor and
// every anchor code below is written again here on purpose, from the
// module's documented behaviour rather than from the plug-in's sources, so
// that a wrong table in the plug-in shows as a violation, not as a copy.
#include "validate/RecordingCheck.h"

#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "validate/ItemCompare.h"

#include <algorithm>
#include <vector>

namespace kestrow::validate {
namespace {

using host::FourCodeText;

bool OneOf(FourCode code, std::initializer_list<FourCode> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The keys of one mode in the order they are written; 'RlrU' ends both.
const std::vector<FourCode> kAbsoluteOrder = {FourCC("Wdth"), FourCC("Hght"), FourCC("Hrzn"), FourCC("Vrtc")};
const std::vector<FourCode> kRelativeOrder = {FourCC("Top "), FourCC("Left"), FourCC("Btom"), FourCC("Rght")};

// Checks one item against the types and codes a recording may hold. 'RlrU' and the anchor keys
// need fixed enumerations, every other key must be a plain double, and keys outside both orders
// are left to the order check in CheckRecording.
std::optional<std::string> CheckItem(const host::Item& item)
{
    namespace t = host::itemtype;
    const std::string key = "'" + FourCodeText(item.key) + "'";
    if (item.key == FourCC("RlrU")) {
        const auto* units = std::get_if<host::Enumerated>(&item.value);
        if (item.type != t::kEnumerated || !units || units->type != FourCC("RlrU") ||
            !OneOf(units->value, {FourCC("RrPx"), FourCC("RrPr"), FourCC("RrMm"), FourCC("RrCm"), FourCC("RrIn"),
                                  FourCC("RrPt"), FourCC("RrPi")}))
            return "the recorded job unit is " + DescribeItem(item) + ", not one of the seven 'RlrU' units";
        return std::nullopt;
    }
    if (item.key == FourCC("Hrzn") || item.key == FourCC("Vrtc")) {
        const bool horizontal = item.key == FourCC("Hrzn");
        const auto* anchor = std::get_if<host::Enumerated>(&item.value);
        // 'AdCH' is valid on both axes; each other code belongs to one axis only.
        const bool valid = item.type == t::kEnumerated && anchor && anchor->type == FourCC("ADSt") &&
                           (horizontal ? OneOf(anchor->value, {FourCC("AdLf"), FourCC("AdCH"), FourCC("AdRg")})
                                       : OneOf(anchor->value, {FourCC("AdTp"), FourCC("AdCH"), FourCC("AdBt")}));
        if (!valid) return "the recorded anchor " + DescribeItem(item) + " is not one of its axis";
        return std::nullopt;
    }
    if (item.type != t::kFloat) return "the recorded " + key + " is not a number ('doub')";
    const bool margin = std::find(kRelativeOrder.begin(), kRelativeOrder.end(), item.key) != kRelativeOrder.end();
    // Only margins are refused at zero; a zero width or height passes.
    if (margin && std::get<double>(item.value) == 0.0) return "the margin " + key + " is recorded although it is 0";
    return std::nullopt;
}

}  // namespace

// Checks the shape of a recording without knowing its values: the unit comes last, each item is
// valid, the keys of one mode are in order, and each size is paired with its anchor. Returns the
// first problem found.
std::optional<std::string> CheckRecording(const host::Descriptor& recorded)
{
    const auto& items = recorded.Items();
    if (items.empty() || items.back().key != FourCC("RlrU"))
        return "the recording lacks the job unit 'RlrU' at its end";

    std::vector<FourCode> keys;
    for (const auto& item : items) {
        // Every 'RlrU' is checked but left out of the key list, so only mode keys are ordered.
        if (auto problem = CheckItem(item)) return *problem;
        if (item.key != FourCC("RlrU")) keys.push_back(item.key);
    }
    // Tests that keys is a subsequence of order: each key must appear after the previous match, so
    // a repeated key or 'Left' before 'Top ' fails, and an empty key list passes both orders.
    const auto inOrder = [&](const std::vector<FourCode>& order) {
        auto at = order.begin();
        for (FourCode key : keys) {
            at = std::find(at, order.end(), key);
            if (at == order.end()) return false;
            ++at;
        }
        return true;
    };
    if (!inOrder(kAbsoluteOrder) && !inOrder(kRelativeOrder))
        return "the recording mixes the keys of the two modes, or has them out of order";
    const auto has = [&](const char (&key)[5]) { return recorded.Has(FourCC(key)); };
    // Width goes with 'Hrzn' and height with 'Vrtc', as ExpectedRecording writes them; a relative
    // recording has none of the four and passes.
    if (has("Wdth") != has("Hrzn") || has("Hght") != has("Vrtc"))
        return "the recording has a size without its anchor, or an anchor without its size";
    return std::nullopt;
}

}  // namespace kestrow::validate
