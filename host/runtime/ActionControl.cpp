/*
 * Carries out the three action-control calls against the host's target document. PlayEvent turns a
 * played event into a canvas size change through PlanCanvasSize, applies it, records it in the
 * document history and logs every attempt, successful or not, in host.events. GetReferenced and
 * SuspendHistory first pass the plug-in's reference through ResolveReference, which accepts only
 * the target document, optionally narrowed to one property. GetReferenced then answers through
 * PutProperty, and SuspendHistory wraps the plug-in's procedure in one named history state.
 */
#include "runtime/ActionControl.h"

#include "editor/CanvasSizeEvent.h"
#include "model/FourCodeText.h"
#include "model/StatusCodes.h"

#include <memory>

namespace kestrow::host {
namespace {

constexpr FourCode kDocumentClass = FourCC("Dcmn");
constexpr FourCode kPropertyClass = FourCC("Prpr");
constexpr FourCode kPixels = FourCC("#Pxl");
constexpr FourCode kPoints = FourCC("#Rlt");
constexpr FourCode kPixelsPerInch = FourCC("#Rsl");

// A non-zero status means resolution failed; document and property are then left unset.
struct Target {
    HostStatus status = 0;
    Document* document = nullptr;
    FourCode property = 0;  // 0: the whole object
};

// A reference the editor can answer: an optional property part of class
// 'Prpr', and an enumerated part naming the target document.
Target ResolveReference(Host& host, const Reference& reference)
{
    Target target;
    bool namesDocument = false;
    // A property part must be of class kPropertyClass and may appear at most once. Every other
    // part must be the enumerated document part, and repeats of it are accepted. Any other part
    // returns kHostStatusNoSuchKey at once, so a malformed reference reports that even when no
    // document is open.
    for (const auto& part : reference.Parts()) {
        if (part.form == ReferencePart::Form::Property) {
            if (part.classCode != kPropertyClass || target.property != 0) return Target{kHostStatusNoSuchKey};
            target.property = part.key;
        } else {
            const bool isTarget = part.classCode == kDocumentClass && part.type == FourCC("Ordn") &&
                                  part.value == FourCC("Trgt");
            if (!isTarget) return Target{kHostStatusNoSuchKey};
            namesDocument = true;
        }
    }
    // A reference made only of a property part names no object and is refused.
    if (!namesDocument) return Target{kHostStatusNoSuchKey};
    target.document = host.documents.Target();
    if (!target.document) return Target{kHostStatusNoDocument};
    return target;
}

// Pixels over pixels per inch gives inches, and times 72 gives points: 600 pixels at 300 ppi is
// 600 * 72 / 300 = 144 points.
double Points(int32_t pixels, double resolution) { return pixels * 72.0 / resolution; }

// Writes one known document property under its own key. An unknown key writes nothing and returns
// false, which GetReferenced turns into kHostStatusNoSuchKey.
bool PutProperty(Descriptor& out, const Document& document, FourCode key)
{
    if (key == FourCC("Wdth")) out.PutUnitFloat(key, kPoints, Points(document.Width(), document.Resolution()));
    else if (key == FourCC("Hght")) out.PutUnitFloat(key, kPoints, Points(document.Height(), document.Resolution()));
    else if (key == FourCC("Rslt")) out.PutUnitFloat(key, kPixelsPerInch, document.Resolution());
    else if (key == FourCC("Ttl ")) out.PutString(key, document.Title());
    else if (key == FourCC("DocI")) out.PutInteger(key, document.Id());
    else return false;
    return true;
}

}  // namespace

HostStatus PlayEvent(Host& host, FourCode event, uintptr_t descriptorToken, int32_t dialogOption,
                     uintptr_t* resultToken)
{
    // The event is logged on every path below, including an unreadable descriptor handle, so a
    // report also shows attempts that failed.
    PlayedEvent played{event, 0, {}, {}, dialogOption};
    const Descriptor* descriptor = nullptr;
    if (descriptorToken != 0) {
        // A stale or unknown token is also noted as a handle problem under this operation name.
        descriptor = host.handles.FindDescriptor(descriptorToken, "ActionControl.Play");
        if (!descriptor) {
            played.status = kHostStatusBadHandle;
            played.reason = "the descriptor handle is not a live descriptor";
            host.events.push_back(played);
            return played.status;
        }
        played.items = descriptor->Items();
    }
    Document* document = host.documents.Target();
    CanvasSizePlan plan;
    // Checks run in this order, so an event other than kCanvasSizeEvent is reported as not handled
    // even when the descriptor or document is missing too.
    if (event != kCanvasSizeEvent) {
        plan.status = kHostStatusEventNotHandled;
        plan.reason = "the editor does not play '" + FourCodeText(event) + "'";
    } else if (!descriptor) {
        plan.status = kHostStatusBadParameter;
        plan.reason = "the event came without a descriptor";
    } else if (!document) {
        plan.status = kHostStatusNoDocument;
        plan.reason = "no document is open";
    } else {
        plan = PlanCanvasSize(*descriptor, *document);
    }
    played.status = plan.status;
    played.reason = plan.reason;
    if (plan.status == 0) {
        // The change is applied before it is recorded, and only when the plan succeeded; a failed
        // plan leaves the document and history untouched.
        document->Apply(plan.change);
        host.history.Record(*document, plan.change);
        // The result descriptor is made only when the caller asked for one. It is owned by the
        // plug-in, which must free it or see it reported as a leak when the run ends.
        if (resultToken) {
            auto result = std::make_unique<Descriptor>();
            result->PutUnitFloat(FourCC("Wdth"), kPixels, plan.change.newWidth);
            result->PutUnitFloat(FourCC("Hght"), kPixels, plan.change.newHeight);
            *resultToken = host.handles.Add(std::move(result), HandleOwner::Plugin);
        }
    }
    host.events.push_back(std::move(played));
    return plan.status;
}

HostStatus GetReferenced(Host& host, uintptr_t referenceToken, uintptr_t* resultToken)
{
    // Checked before the reference is looked up, so a null output with a bad reference reports
    // kHostStatusBadParameter.
    if (!resultToken) return kHostStatusBadParameter;
    const Reference* reference = host.handles.FindReference(referenceToken, "ActionControl.Get");
    if (!reference) return kHostStatusBadHandle;
    const Target target = ResolveReference(host, *reference);
    if (target.status != 0) return target.status;
    auto result = std::make_unique<Descriptor>();
    const Document& document = *target.document;
    if (target.property != 0) {
        // On failure the unfinished descriptor is dropped and no handle is added.
        if (!PutProperty(*result, document, target.property)) return kHostStatusNoSuchKey;
    } else {
        // With no property part, every property is written in this order. PutProperty knows all
        // five keys, so its result is not checked.
        for (FourCode key : {FourCC("Ttl "), FourCC("DocI"), FourCC("Wdth"), FourCC("Hght"), FourCC("Rslt")})
            PutProperty(*result, document, key);
    }
    *resultToken = host.handles.Add(std::move(result), HandleOwner::Plugin);
    return 0;
}

HostStatus SuspendHistory(Host& host, uintptr_t referenceToken, SuspendedProc proc, ActionParameters* data,
                          uintptr_t nameToken)
{
    const Reference* reference = host.handles.FindReference(referenceToken, "ActionControl.SuspendHistory");
    if (!reference) return kHostStatusBadHandle;
    if (!proc) return kHostStatusBadParameter;
    // Without a name value, the history state takes the plug-in's name.
    std::string name = host.pluginName;
    if (nameToken != 0) {
        const NameValue* value = host.handles.FindName(nameToken, "ActionControl.SuspendHistory");
        if (!value) return kHostStatusBadHandle;
        name = value->text;
    }
    const Target target = ResolveReference(host, *reference);
    if (target.status != 0) return target.status;
    // Only the whole document can be suspended; a reference narrowed to a property is refused.
    if (target.property != 0) return kHostStatusNoSuchKey;

    // End is called only when this call's Begin opened the state, so a call that did not open one
    // leaves closing it to whoever did. kept is read after Begin and before the procedure runs,
    // and it is what Undo is given when the procedure fails.
    const bool opened = host.history.Begin(*target.document, name);
    const size_t kept = host.history.OpenChanges();
    // A procedure that returns non-zero failed as a command: everything it
    // changed is taken back, and it adds no history state.
    if (proc(data) != 0) host.history.Undo(kept);
    if (opened) host.history.End();
    // A failing procedure still gives 0; its failure shows only as the changes taken back.
    return 0;
}

}  // namespace kestrow::host
