// The name of every host operation the editor counts and can make fail
// ("Suite.Operation", as the fault injector names them), so that a name
// given from outside can be checked and the valid ones listed.
#pragma once

#include <string>
#include <vector>

namespace kestrow::host {

const std::vector<std::string>& HostOperations();

// The suite part of every operation name, each once: "Basic", "ActionDescriptor", ...
std::vector<std::string> HostOperationSuites();

}  // namespace kestrow::host
