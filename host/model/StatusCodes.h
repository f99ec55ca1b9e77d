// Names for the statuses the simulated editor answers through its suites.
// The codes themselves are the host interface's (kHostStatus..., named next
// to the operations that return them); every failure has its own code so a
// report can say what went wrong.
#pragma once

#include "ActionSuites.h"
#include "BasicSuite.h"
#include "HostTypes.h"

#include <string>

namespace kestrow::host::status {

// A short name for a status, e.g. "no such key (-1728)".
std::string StatusText(int32_t status);

}  // namespace kestrow::host::status
