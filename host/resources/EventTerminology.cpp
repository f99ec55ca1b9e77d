/*
 * Finds one event's scripting terminology in a module. The resource the reference names is looked
 * up for US English, parsed in full, and its suites searched in order. The first suite that
 * declares the event supplies its name, the event and that suite's enumerations, which
 * FindEnumeration searches by code.
 */
#include "resources/EventTerminology.h"

#include "resources/ResourceError.h"

namespace kestrow::resources {

const TermEnumeration* EventTerminology::FindEnumeration(FourCode code) const
{
    // Returns the first match or null; the pointer stays valid only while this object and its
    // vector are unchanged.
    for (const TermEnumeration& e : enumerations)
        if (e.code == code)
            return &e;
    return nullptr;
}

EventTerminology ReadEventTerminology(const ModuleResources& module, const TerminologyReference& ref)
{
    const auto bytes = module.Find("AETE", ref.resourceId, kLanguageEnglishUS);
    if (!bytes)
        throw ResourceError("the module has no scripting terminology (" + ResourceId("AETE").Describe() + " " +
                            ResourceId(ref.resourceId).Describe() + ")");
    const Terminology terminology = ParseTerminology(*bytes);
    for (const TermSuite& suite : terminology.suites)
        if (const TermEvent* event = suite.FindEvent(ref.classCode, ref.eventCode))
            return EventTerminology{suite.name, *event, suite.enumerations};
    throw ResourceError("the terminology declares no event '" + FourCodeText(ref.classCode) + "' '" +
                        FourCodeText(ref.eventCode) + "'");
}

}  // namespace kestrow::resources
