// Reading the target document's width, height and resolution from the host,
// and the general routines beneath: one property of the target object, and
// one descriptor item of any type.
#include "ops/DocumentOps.h"

#include "params/CanvasState.h"
#include "shell/HostServices.h"

// Reads one item of a descriptor into output, choosing the getter by the type the host reports for
// the key, so output must point to storage of that type: int32_t, double, HostBool, FourCode or a
// handle.
PlugStatus ReadDescriptorItem(ActionDescriptorHandle descriptor, FourCode key, void* output, void* extra)
{
    if (output == nullptr)
        return kPlugStatusParameterMissing;

    HostBool hasKey = 0;
    HostStatus status = descriptorSuite->HasKey(descriptor, key, &hasKey);
    if (status != 0)
        return Widen(status);
    // An absent key is not an error: the call returns 0 and leaves output untouched, so callers
    // preset the value they want kept in that case.
    if (!hasKey)
        return 0;

    FourCode type = 0;
    status = descriptorSuite->GetType(descriptor, key, &type);
    if (status != 0)
        return Widen(status);

    const ActionDescriptorSuite2* d = descriptorSuite;
    switch (type) {
    case FourCC("long"):
        return Widen(d->GetInteger(descriptor, key, static_cast<int32_t*>(output)));
    case FourCC("doub"):
        return Widen(d->GetFloat(descriptor, key, static_cast<double*>(output)));
    // For unit floats, enumerations and objects, extra receives the unit, the enumeration type or
    // the class, so these types need it.
    case FourCC("UntF"):
        if (extra == nullptr)
            return kPlugStatusParameterMissing;
        return Widen(d->GetUnitFloat(descriptor, key, static_cast<FourCode*>(extra), static_cast<double*>(output)));
    case FourCC("bool"):
        return Widen(d->GetBoolean(descriptor, key, static_cast<HostBool*>(output)));
    case FourCC("enum"):
        if (extra == nullptr)
            return kPlugStatusParameterMissing;
        return Widen(d->GetEnumerated(descriptor, key, static_cast<FourCode*>(extra), static_cast<FourCode*>(output)));
    case FourCC("type"):
    case FourCC("GlbC"):
        return Widen(d->GetClass(descriptor, key, static_cast<FourCode*>(output)));
    case FourCC("Objc"):
        if (extra == nullptr)
            return kPlugStatusParameterMissing;
        return Widen(d->GetObject(descriptor, key, static_cast<FourCode*>(extra), static_cast<ActionDescriptorHandle*>(output)));
    case FourCC("GlbO"):
        if (extra == nullptr)
            return kPlugStatusParameterMissing;
        return Widen(d->GetGlobalObject(descriptor, key, static_cast<FourCode*>(extra), static_cast<ActionDescriptorHandle*>(output)));
    case FourCC("obj "):
        return Widen(d->GetReference(descriptor, key, static_cast<ActionReferenceHandle*>(output)));
    case FourCC("VlLs"):
        return Widen(d->GetList(descriptor, key, static_cast<ActionListHandle*>(output)));
    case FourCC("alis"):
    case FourCC("Pth "):
        return Widen(d->GetAlias(descriptor, key, static_cast<AliasHandle*>(output)));
    // extra receives the string's length; output must hold that many bytes plus one for the
    // terminator, and the read is limited to that size.
    case FourCC("TEXT"): {
        if (extra == nullptr)
            return kPlugStatusParameterMissing;
        uint32_t* length = static_cast<uint32_t*>(extra);
        status = d->GetStringLength(descriptor, key, length);
        if (status != 0)
            return Widen(status);
        return Widen(d->GetString(descriptor, key, static_cast<char*>(output), *length + 1));
    }
    // Any other type reads nothing into output.
    default:
        return kPlugStatusNotImplemented;
    }
}

// Asks the host for the target object of classCode; a non-zero key narrows the request to that one
// property and reads it through ReadDescriptorItem, while a key of 0 hands the whole result
// descriptor to the caller through output, and the caller must then free it.
PlugStatus GetDocumentProperty(FourCode classCode, FourCode key, void* output, void* extra)
{
    if (output == nullptr)
        return kPlugStatusParameterMissing;

    ActionReferenceHandle reference = nullptr;
    ActionDescriptorHandle result = nullptr;
    PlugStatus status = Widen(referenceSuite->Make(&reference));
    if (status == 0 && key != 0)
        status = Widen(referenceSuite->PutProperty(reference, FourCC("Prpr"), key));
    if (status == 0)
        status = Widen(referenceSuite->PutEnumerated(reference, classCode, FourCC("Ordn"), FourCC("Trgt")));
    if (status == 0)
        status = Widen(controlSuite->Get(&result, reference));
    if (status == 0) {
        if (key != 0) {
            status = ReadDescriptorItem(result, key, output, extra);
        } else {
            *static_cast<ActionDescriptorHandle*>(output) = result;
            result = nullptr; // the caller owns it now
        }
    }

    // The reference is always freed; the result is freed unless it was handed over above, on
    // success and failure alike.
    if (reference != nullptr)
        referenceSuite->Free(reference);
    if (result != nullptr)
        descriptorSuite->Free(result);
    return status;
}

void MeasureDocument(int32_t pixelFlag)
{
    CanvasState& s = gCanvasState;
    FourCode unit = FourCC("#Pxl");
    // A property the host does not return leaves its field at its previous value, because an
    // absent key reads nothing.
    GetDocumentProperty(FourCC("Dcmn"), FourCC("Wdth"), &s.docWidth, &unit);
    GetDocumentProperty(FourCC("Dcmn"), FourCC("Hght"), &s.docHeight, &unit);
    GetDocumentProperty(FourCC("Dcmn"), FourCC("Rslt"), &s.resolution, &unit);

    // With pixelFlag set, the sizes read are scaled by resolution/72; at 72 the factor is 1, so
    // the step is skipped. Example: resolution 300 and a width of 720 give 300 * 720 / 72 = 3000.
    if (s.resolution != 72.0 && pixelFlag != 0) {
        const double perPoint = 0.013888888888888888; // 1/72, multiplied in
        s.docWidth = (s.resolution * s.docWidth) * perPoint;
        s.docHeight = (s.resolution * s.docHeight) * perPoint;
    }
}
