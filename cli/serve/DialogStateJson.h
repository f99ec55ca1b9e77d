// A running dialog's state as the page draws it: its caption and size in
// dialog units, and every item with its kind, text, enabled state, value,
// pictures, popup entries and place from the template.
#pragma once

#include "dialog/Dialog.h"

#include <nlohmann/json.hpp>

namespace kestrow::serve {

nlohmann::ordered_json DialogStateJson(const host::Dialog& dialog);

}  // namespace kestrow::serve
