// The action descriptor suite: thin adapters from handles to Descriptor.
#include "model/ItemTypes.h"
#include "model/StatusCodes.h"
#include "runtime/GuardedCall.h"
#include "suites/SuiteTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kestrow::host {
namespace {

using Handle = ActionDescriptorHandle;

// Runs `body` with the live descriptor behind `handle`.
template <class Body>
HostStatus WithDescriptor(const char* operation, Handle handle, Body&& body)
{
    // Adapters that work on an existing descriptor look it up here. A dead or unknown handle gives
    // kHostStatusBadHandle and is also noted as a handle problem under the operation's name.
    return GuardedCall(operation, [&](Host& host) -> HostStatus {
        Descriptor* descriptor = host.handles.FindDescriptor(TokenOf(handle), operation);
        if (!descriptor) return kHostStatusBadHandle;
        return body(host, *descriptor);
    });
}

// Runs `body` with the item under `key` when it reads as one of `types`.
template <class Body>
HostStatus WithItem(const char* operation, Handle handle, FourCode key, std::initializer_list<FourCode> types,
                    Body&& body)
{
    return WithDescriptor(operation, handle, [&](Host& host, Descriptor& descriptor) -> HostStatus {
        // Checks run as handle, key, type, then whatever the body checks. So a null output pointer
        // on a missing key reports kHostStatusNoSuchKey, not kHostStatusBadParameter.
        const Item* item = descriptor.Find(key);
        if (!item) return kHostStatusNoSuchKey;
        // The item passes when ItemReadsAs accepts it as any one of types. This can let through
        // more than the stored type, as GetFloat shows.
        const bool readable = std::any_of(types.begin(), types.end(), [&](FourCode t) { return ItemReadsAs(*item, t); });
        if (!readable) return kHostStatusWrongType;
        return body(host, *item);
    });
}

template <class Put>
HostStatus Putter(const char* operation, Handle handle, Put&& put)
{
    // Once the handle is found, a put cannot fail: its status is always kHostStatusOK.
    return WithDescriptor(operation, handle, [&](Host&, Descriptor& descriptor) -> HostStatus {
        put(descriptor);
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL Make(Handle* descriptor)
{
    return GuardedCall("ActionDescriptor.Make", [&](Host& host) -> HostStatus {
        if (!descriptor) return kHostStatusBadParameter;
        *descriptor = HandleOf<Handle>(host.handles.Add(std::make_unique<Descriptor>(), HandleOwner::Plugin));
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL Free(Handle descriptor)
{
    return GuardedCall("ActionDescriptor.Free", [&](Host& host) {
        // Refuses a host-owned descriptor, such as the one handed in through the action
        // parameters, and also a token of another kind.
        return host.handles.FreeFromPlugin(TokenOf(descriptor), HandleKind::Descriptor, "ActionDescriptor.Free");
    });
}

HostStatus HOSTCALL HasKey(Handle handle, FourCode key, HostBool* hasKey)
{
    return WithDescriptor("ActionDescriptor.HasKey", handle, [&](Host&, Descriptor& d) -> HostStatus {
        // The output pointer is checked only after the handle, so a bad handle takes precedence
        // over a null pointer.
        if (!hasKey) return kHostStatusBadParameter;
        *hasKey = d.Has(key);
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetType(Handle handle, FourCode key, FourCode* type)
{
    return WithDescriptor("ActionDescriptor.GetType", handle, [&](Host&, Descriptor& d) -> HostStatus {
        if (!type) return kHostStatusBadParameter;
        const Item* item = d.Find(key);
        if (!item) return kHostStatusNoSuchKey;
        *type = item->type;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetCount(Handle handle, uint32_t* count)
{
    return WithDescriptor("ActionDescriptor.GetCount", handle, [&](Host&, Descriptor& d) -> HostStatus {
        if (!count) return kHostStatusBadParameter;
        *count = static_cast<uint32_t>(d.Count());
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetKey(Handle handle, uint32_t index, FourCode* key)
{
    return WithDescriptor("ActionDescriptor.GetKey", handle, [&](Host&, Descriptor& d) -> HostStatus {
        // Keys are indexed from 0 in the descriptor's item order. An index of Count() or above is
        // a bad parameter, not a missing key.
        if (!key || index >= d.Count()) return kHostStatusBadParameter;
        *key = d.Items()[index].key;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL PutInteger(Handle handle, FourCode key, int32_t value)
{
    return Putter("ActionDescriptor.PutInteger", handle, [&](Descriptor& d) { d.PutInteger(key, value); });
}

HostStatus HOSTCALL PutFloat(Handle handle, FourCode key, double value)
{
    return Putter("ActionDescriptor.PutFloat", handle, [&](Descriptor& d) { d.PutFloat(key, value); });
}

HostStatus HOSTCALL PutUnitFloat(Handle handle, FourCode key, FourCode unit, double value)
{
    return Putter("ActionDescriptor.PutUnitFloat", handle, [&](Descriptor& d) { d.PutUnitFloat(key, unit, value); });
}

HostStatus HOSTCALL PutEnumerated(Handle handle, FourCode key, FourCode type, FourCode value)
{
    return Putter("ActionDescriptor.PutEnumerated", handle, [&](Descriptor& d) { d.PutEnumerated(key, type, value); });
}

HostStatus HOSTCALL PutBoolean(Handle handle, FourCode key, HostBool value)
{
    // Any non-zero value is stored as true, so 2 reads back as 1 from GetBoolean.
    return Putter("ActionDescriptor.PutBoolean", handle, [&](Descriptor& d) { d.PutBoolean(key, value != 0); });
}

HostStatus HOSTCALL PutString(Handle handle, FourCode key, const char* value)
{
    if (!value) {
        // A null string is refused before the handle is looked up. It still goes through
        // GuardedCall, so the call is counted and an armed fault still fires. A bad handle with a
        // null string therefore reports kHostStatusBadParameter.
        return GuardedCall("ActionDescriptor.PutString", [](Host&) { return kHostStatusBadParameter; });
    }
    return Putter("ActionDescriptor.PutString", handle, [&](Descriptor& d) { d.PutString(key, value); });
}

HostStatus HOSTCALL PutClass(Handle handle, FourCode key, FourCode classCode)
{
    return Putter("ActionDescriptor.PutClass", handle, [&](Descriptor& d) { d.PutClass(key, classCode); });
}

HostStatus HOSTCALL GetInteger(Handle handle, FourCode key, int32_t* value)
{
    return WithItem("ActionDescriptor.GetInteger", handle, key, {itemtype::kInteger}, [&](Host&, const Item& item) {
        if (!value) return kHostStatusBadParameter;
        *value = std::get<int32_t>(item.value);
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetFloat(Handle handle, FourCode key, double* value)
{
    return WithItem("ActionDescriptor.GetFloat", handle, key, {itemtype::kFloat}, [&](Host&, const Item& item) {
        if (!value) return kHostStatusBadParameter;
        *value = item.type == itemtype::kInteger ? std::get<int32_t>(item.value) : std::get<double>(item.value);
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetUnitFloat(Handle handle, FourCode key, FourCode* unit, double* value)
{
    return WithItem("ActionDescriptor.GetUnitFloat", handle, key, {itemtype::kUnitFloat}, [&](Host&, const Item& item) {
        if (!unit || !value) return kHostStatusBadParameter;
        const auto& unitFloat = std::get<UnitFloat>(item.value);
        *unit = unitFloat.unit;
        *value = unitFloat.value;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetEnumerated(Handle handle, FourCode key, FourCode* type, FourCode* value)
{
    return WithItem("ActionDescriptor.GetEnumerated", handle, key, {itemtype::kEnumerated}, [&](Host&, const Item& item) {
        if (!type || !value) return kHostStatusBadParameter;
        const auto& enumerated = std::get<Enumerated>(item.value);
        *type = enumerated.type;
        *value = enumerated.value;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetBoolean(Handle handle, FourCode key, HostBool* value)
{
    return WithItem("ActionDescriptor.GetBoolean", handle, key, {itemtype::kBoolean}, [&](Host&, const Item& item) {
        if (!value) return kHostStatusBadParameter;
        *value = std::get<bool>(item.value) ? 1 : 0;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetStringLength(Handle handle, FourCode key, uint32_t* length)
{
    // The length leaves out the terminator, so a caller copying with GetString needs a maxLength
    // of at least length + 1.
    return WithItem("ActionDescriptor.GetStringLength", handle, key, {itemtype::kText}, [&](Host&, const Item& item) {
        if (!length) return kHostStatusBadParameter;
        *length = static_cast<uint32_t>(std::get<std::string>(item.value).size());
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetString(Handle handle, FourCode key, char* text, uint32_t maxLength)
{
    return WithItem("ActionDescriptor.GetString", handle, key, {itemtype::kText}, [&](Host&, const Item& item) {
        if (!text || maxLength == 0) return kHostStatusBadParameter;
        const auto& value = std::get<std::string>(item.value);
        // The text is cut to leave room for the terminator: "hello" with maxLength 4 copies "hel"
        // and then '\0'. A maxLength of 1 writes only the terminator.
        const size_t count = std::min<size_t>(value.size(), maxLength - 1);
        std::memcpy(text, value.data(), count);
        text[count] = '\0';
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetClass(Handle handle, FourCode key, FourCode* classCode)
{
    // Both plain and global class items are read.
    return WithItem("ActionDescriptor.GetClass", handle, key, {itemtype::kClass, itemtype::kGlobalClass},
                    [&](Host&, const Item& item) {
                        if (!classCode) return kHostStatusBadParameter;
                        *classCode = std::get<ClassValue>(item.value).classCode;
                        return kHostStatusOK;
                    });
}

// Shared by GetObject and GetGlobalObject, which differ only in the item type accepted. The
// returned handle holds a new plug-in-owned Descriptor constructed from the stored one, and the
// plug-in must free it.
HostStatus GetObjectOf(const char* operation, FourCode type, Handle handle, FourCode key, FourCode* classCode,
                       Handle* object)
{
    return WithItem(operation, handle, key, {type}, [&](Host& host, const Item& item) {
        if (!classCode || !object) return kHostStatusBadParameter;
        const auto& value = std::get<ObjectValue>(item.value);
        *object = HandleOf<Handle>(host.handles.Add(std::make_unique<Descriptor>(*value.descriptor), HandleOwner::Plugin));
        *classCode = value.classCode;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetObject(Handle handle, FourCode key, FourCode* classCode, Handle* object)
{
    return GetObjectOf("ActionDescriptor.GetObject", itemtype::kObject, handle, key, classCode, object);
}

HostStatus HOSTCALL GetGlobalObject(Handle handle, FourCode key, FourCode* classCode, Handle* object)
{
    return GetObjectOf("ActionDescriptor.GetGlobalObject", itemtype::kGlobalObject, handle, key, classCode, object);
}

HostStatus HOSTCALL GetReference(Handle handle, FourCode key, ActionReferenceHandle* reference)
{
    return WithItem("ActionDescriptor.GetReference", handle, key, {itemtype::kReference}, [&](Host& host, const Item& item) {
        if (!reference) return kHostStatusBadParameter;
        // As with objects, the plug-in gets its own Reference, owned by it and to be freed by it.
        auto copy = std::make_unique<Reference>(*std::get<ReferenceValue>(item.value));
        *reference = HandleOf<ActionReferenceHandle>(host.handles.Add(std::move(copy), HandleOwner::Plugin));
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetList(Handle handle, FourCode key, ActionListHandle* list)
{
    return WithItem("ActionDescriptor.GetList", handle, key, {itemtype::kList}, [&](Host& host, const Item& item) {
        if (!list) return kHostStatusBadParameter;
        // The list handle is owned by the plug-in and is freed through FreeList.
        auto copy = std::make_unique<ActionList>(*std::get<ListValue>(item.value));
        *list = HandleOf<ActionListHandle>(host.handles.Add(std::move(copy), HandleOwner::Plugin));
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL GetAlias(Handle handle, FourCode key, AliasHandle* alias)
{
    // Both alias and path items come back as an alias handle, which is freed through FreeAlias.
    return WithItem("ActionDescriptor.GetAlias", handle, key, {itemtype::kAlias, itemtype::kPath},
                    [&](Host& host, const Item& item) {
                        if (!alias) return kHostStatusBadParameter;
                        auto copy = std::make_unique<AliasValue>(std::get<AliasValue>(item.value));
                        *alias = HandleOf<AliasHandle>(host.handles.Add(std::move(copy), HandleOwner::Plugin));
                        return kHostStatusOK;
                    });
}

HostStatus HOSTCALL FreeList(ActionListHandle list)
{
    return GuardedCall("ActionDescriptor.FreeList", [&](Host& host) {
        // A token of another kind, such as a descriptor, is refused as FreedWrongKind and stays
        // live.
        return host.handles.FreeFromPlugin(TokenOf(list), HandleKind::List, "ActionDescriptor.FreeList");
    });
}

HostStatus HOSTCALL FreeAlias(AliasHandle alias)
{
    return GuardedCall("ActionDescriptor.FreeAlias", [&](Host& host) {
        return host.handles.FreeFromPlugin(TokenOf(alias), HandleKind::Alias, "ActionDescriptor.FreeAlias");
    });
}

// Positional initialization: the entries must stay in the field order of ActionDescriptorSuite2.
const ActionDescriptorSuite2 kTable = {
    Make, Free, HasKey, GetType, GetCount, GetKey,
    PutInteger, PutFloat, PutUnitFloat, PutEnumerated, PutBoolean, PutString, PutClass,
    GetInteger, GetFloat, GetUnitFloat, GetEnumerated, GetBoolean, GetStringLength, GetString, GetClass,
    GetObject, GetGlobalObject, GetReference, GetList, GetAlias, FreeList, FreeAlias,
};

}  // namespace

const ActionDescriptorSuite2& DescriptorSuiteTable() { return kTable; }

}  // namespace kestrow::host
