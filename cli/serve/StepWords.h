// A recorded step as a person reads it in an editor's actions panel: each
// item by its name in the module's terminology and its value, the value of
// an enumeration by its name ("Top 20, Left 10, Units mm").
#pragma once

#include "model/Descriptor.h"
#include "resources/EventTerminology.h"

#include <string>

namespace kestrow::serve {

// Keys and values the terminology does not name are shown by their codes;
// without a terminology (null) every one is.
std::string StepWords(const host::Descriptor& step, const resources::EventTerminology* terms);

}  // namespace kestrow::serve
