/*
 * Turns a run report and its items into ordered JSON, so fields print in the order they are added.
 * ItemToJson picks the shape of the value from the item's type code. Lists, objects and references
 * recurse through Items and ReferenceParts, and Items calls ItemToJson again for each member.
 * ReportToJson builds the events, document and dialogs parts first, then assembles the top-level
 * fields around them.
 */
#include "ReportJson.h"

#include "model/ActionList.h"
#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "model/Reference.h"

#include <cmath>

namespace kestrow::cli {
namespace {

using json = nlohmann::ordered_json;
using host::FourCodeText;

// Whole numbers print without a fraction, as people write them.
json Number(double value)
{
    // Only finite whole values smaller than 2^53 in size become integers, since each of those
    // converts to int64_t exactly. For example, 10.0 prints as 10, while 10.5, infinity or 1e300
    // stay doubles.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<int64_t>(value);
    return value;
}

// Members of a list have no keys of their own, so with keyed false each entry loses its "key"
// field. Objects and descriptors keep theirs.
json Items(const std::vector<host::Item>& items, bool keyed)
{
    json array = json::array();
    for (const auto& item : items) {
        json entry = ItemToJson(item);
        if (!keyed) entry.erase("key");
        array.push_back(std::move(entry));
    }
    return array;
}

json ReferenceParts(const host::Reference& reference)
{
    json parts = json::array();
    for (const auto& part : reference.Parts()) {
        // Only the property form is told apart; every other part is written as enumerated, with
        // its type and value codes.
        if (part.form == host::ReferencePart::Form::Property) {
            parts.push_back({{"form", "property"}, {"class", FourCodeText(part.classCode)}, {"key", FourCodeText(part.key)}});
        } else {
            parts.push_back({{"form", "enumerated"}, {"class", FourCodeText(part.classCode)},
                             {"enumType", FourCodeText(part.type)}, {"value", FourCodeText(part.value)}});
        }
    }
    return parts;
}

}  // namespace

json ItemToJson(const host::Item& item)
{
    namespace t = host::itemtype;
    // Key and type come first in every entry; the branches below add the value and any unit,
    // enumType or class after them.
    json out = {{"key", FourCodeText(item.key)}, {"type", FourCodeText(item.type)}};
    const auto& v = item.value;
    // Each branch reads the variant alternative that matches the type code. The type and the value
    // must agree, or std::get throws std::bad_variant_access.
    if (item.type == t::kInteger) out["value"] = std::get<int32_t>(v);
    else if (item.type == t::kFloat) out["value"] = Number(std::get<double>(v));
    else if (item.type == t::kUnitFloat) {
        out["unit"] = FourCodeText(std::get<host::UnitFloat>(v).unit);
        out["value"] = Number(std::get<host::UnitFloat>(v).value);
    } else if (item.type == t::kEnumerated) {
        out["enumType"] = FourCodeText(std::get<host::Enumerated>(v).type);
        out["value"] = FourCodeText(std::get<host::Enumerated>(v).value);
    } else if (item.type == t::kBoolean) out["value"] = std::get<bool>(v);
    else if (item.type == t::kText) out["value"] = std::get<std::string>(v);
    else if (item.type == t::kClass || item.type == t::kGlobalClass)
        out["value"] = FourCodeText(std::get<host::ClassValue>(v).classCode);
    else if (item.type == t::kObject || item.type == t::kGlobalObject) {
        const auto& object = std::get<host::ObjectValue>(v);
        out["class"] = FourCodeText(object.classCode);
        out["value"] = Items(object.descriptor->Items(), true);
    } else if (item.type == t::kList) out["value"] = Items(std::get<host::ListValue>(v)->Items(), false);
    else if (item.type == t::kReference) out["value"] = ReferenceParts(*std::get<host::ReferenceValue>(v));
    else if (item.type == t::kAlias || item.type == t::kPath) out["value"] = std::get<host::AliasValue>(v).path;
    // An item whose type no branch names leaves with only its key and type, and no "value" field.
    return out;
}

json DescriptorToJson(const host::Descriptor& descriptor) { return Items(descriptor.Items(), true); }

json ReportToJson(const host::RunReport& report)
{
    json events = json::array();
    for (const auto& event : report.events) {
        json entry = {{"event", FourCodeText(event.event)}, {"status", event.status}, {"descriptor", Items(event.items, true)}};
        if (!event.reason.empty()) entry["reason"] = event.reason;
        events.push_back(std::move(entry));
    }
    // The document is JSON null rather than an empty object when the report has none, as
    // "recorded" is below.
    json document = nullptr;
    if (report.document) {
        document = {{"width", report.document->width}, {"height", report.document->height},
                    {"resolution", Number(report.document->resolution)}};
    }
    json dialogs = json::array();
    for (const auto& run : report.dialogs)
        dialogs.push_back({{"name", run.name}, {"resourceId", run.resourceId}, {"result", run.result}});

    return json{
        {"module", report.module},
        {"caller", report.caller},
        {"selector", report.selector},
        {"playOption", report.playOption},
        {"result", report.result},
        {"events", std::move(events)},
        {"recorded", report.recorded ? DescriptorToJson(*report.recorded) : json(nullptr)},
        {"recordOption", report.recordOption},
        {"document", std::move(document)},
        {"history", report.history},
        {"dialogs", std::move(dialogs)},
        {"problems", report.Problems()},
    };
}

}  // namespace kestrow::cli
