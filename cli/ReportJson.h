// A run report as one JSON object.
#pragma once

#include "session/RunReport.h"

#include <nlohmann/json.hpp>

namespace kestrow::cli {

// Fields: module, caller, selector, playOption, result, events, recorded,
// recordOption, document, history, and also dialogs and problems.
nlohmann::ordered_json ReportToJson(const host::RunReport& report);

// One item: {"key":"Top ","type":"doub","value":10}, with "enumType" for
// enumerations and "unit" for unit floats.
nlohmann::ordered_json ItemToJson(const host::Item& item);

// A descriptor as an array of its items, as "recorded" shows it and as
// --record writes it.
nlohmann::ordered_json DescriptorToJson(const host::Descriptor& descriptor);

}  // namespace kestrow::cli
