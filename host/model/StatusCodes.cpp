/*
 * Turns a host status code into a short name followed by the number in parentheses, for reports. A
 * code it does not know still yields a readable text.
 */
#include "model/StatusCodes.h"

namespace kestrow::host::status {

std::string StatusText(int32_t code)
{
    const char* name = nullptr;
    switch (code) {
    case kHostStatusOK: name = "ok"; break;
    case kHostStatusBadParameter: name = "bad parameter"; break;
    case kHostStatusBadHandle: name = "bad handle"; break;
    case kHostStatusNoHost: name = "no host call in progress"; break;
    case kHostStatusInternal: name = "host failure"; break;
    case kHostStatusSuiteNotFound: name = "suite not found"; break;
    case kHostStatusSuiteNotHeld: name = "suite not held"; break;
    case kHostStatusWrongType: name = "wrong item type"; break;
    case kHostStatusBadValue: name = "bad value"; break;
    case kHostStatusEventNotHandled: name = "event not handled"; break;
    case kHostStatusNoDocument: name = "no document"; break;
    case kHostStatusNoSuchKey: name = "no such key"; break;
    // An unknown code gets no name, only its number: 42 gives "status 42".
    default: return "status " + std::to_string(code);
    }
    // The number follows the name so that two codes that look alike can still be told apart.
    return std::string(name) + " (" + std::to_string(code) + ")";
}

}  // namespace kestrow::host::status
