// The scripting terminology of the one event a module's property list names:
// the event with its parameters, and the enumerations of its suite that the
// parameters take their values from.
#pragma once

#include "resources/ModuleResources.h"
#include "resources/PropertyList.h"
#include "resources/Terminology.h"

#include <string>
#include <vector>

namespace kestrow::resources {

struct EventTerminology {
    std::string suite;
    TermEvent event;
    std::vector<TermEnumeration> enumerations;

    const TermEnumeration* FindEnumeration(FourCode code) const;
};

// Reads the terminology resource `ref` names and finds its event there.
// Throws ResourceError when the module has no such resource, the resource
// is malformed, or none of its suites declares the event.
EventTerminology ReadEventTerminology(const ModuleResources& module, const TerminologyReference& ref);

}  // namespace kestrow::resources
