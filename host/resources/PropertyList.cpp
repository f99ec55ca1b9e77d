// Reading the property list: a resource word, a version, a count, then per
// property its vendor, key, identifier, data length and data.
#include "resources/PropertyList.h"

#include "resources/ResourceError.h"

namespace kestrow::resources {
namespace {

// Each record is at least vendor, key, identifier and length.
constexpr size_t kRecordHeaderSize = 16;

// Every value reader is bounded by the property's own data and names its key in errors.
ByteReader DataReader(const Property& p)
{
    return ByteReader(p.data, "property '" + FourCodeText(p.key) + "'");
}

// The rest of a property's data after its value must be zero fill.
void ExpectZeroFill(ByteReader& r)
{
    // Reads byte by byte to the end of the data; one nonzero byte throws.
    while (!r.AtEnd())
        if (r.U8("zero fill") != 0)
            r.Fail("bytes after the value that are not zero fill");
}

std::string PascalValue(const Property& p)
{
    ByteReader r = DataReader(p);
    std::string text = r.PascalString("text");
    ExpectZeroFill(r);
    return text;
}

std::string CStringValue(const Property& p)
{
    ByteReader r = DataReader(p);
    std::string text = r.CString("text");
    ExpectZeroFill(r);
    return text;
}

// No zero fill is allowed here: since lengths are multiples of 4, the data must be exactly the 4
// value bytes.
uint32_t U32Value(const Property& p)
{
    ByteReader r = DataReader(p);
    const uint32_t value = r.U32("value");
    r.ExpectEnd("the value");
    return value;
}

TerminologyReference TerminologyValue(const Property& p)
{
    // Fixed fields take 14 bytes (version, class, event, resource), then come the scope text and
    // zero fill to the stored length.
    ByteReader r = DataReader(p);
    TerminologyReference t;
    t.version = r.U32("terminology version");
    t.classCode = r.Code("class code");
    t.eventCode = r.Code("event code");
    t.resourceId = r.U16("terminology resource");
    t.scope = r.CString("scope text");
    ExpectZeroFill(r);
    return t;
}

}  // namespace

const Property* PropertyList::Find(FourCode key) const
{
    // A linear scan; with duplicate keys only the first counts.
    for (const Property& p : properties)
        if (p.key == key)
            return &p;
    return nullptr;
}

PropertyList ParsePropertyList(ByteView bytes)
{
    ByteReader r(bytes, "property list");
    PropertyList list;
    list.resourceWord = r.U16("resource word");
    list.version = r.U32("list version");
    const uint32_t count = r.U32("property count");
    // Each record needs at least 16 bytes, so with 40 bytes left at most 2 fit; a larger count is
    // refused before any record is read.
    if (count > r.Remaining() / kRecordHeaderSize)
        r.Fail("property count " + std::to_string(count) + " is more than the data can hold");
    for (uint32_t i = 0; i < count; ++i) {
        Property p;
        p.vendor = r.Code("property vendor");
        p.key = r.Code("property key");
        p.id = r.U32("property identifier");
        const uint32_t length = r.U32("property data length");
        // A length that is not a multiple of 4 is refused even when the bytes are there.
        if (length % 4 != 0)
            r.Fail("property '" + FourCodeText(p.key) + "' has length " + std::to_string(length) +
                   ", not a multiple of 4");
        const ByteView data = r.Bytes(length, "property data");
        p.data.assign(data.data, data.data + data.size);
        list.properties.push_back(std::move(p));
    }
    // Bytes after the last record are an error, not ignored.
    r.ExpectEnd("the last property");
    list.bytesRead = r.Offset();
    return list;
}

PluginProperties DescribePlugin(const PropertyList& list)
{
    // A missing property leaves its field empty; a present one whose data does not hold its value
    // throws from its reader.
    PluginProperties d;
    if (const Property* p = list.Find(MakeFourCode("kind")))
        d.kind = U32Value(*p);
    if (const Property* p = list.Find(MakeFourCode("name")))
        d.menuText = PascalValue(*p);
    if (const Property* p = list.Find(MakeFourCode("catg")))
        d.category = PascalValue(*p);
    if (const Property* p = list.Find(MakeFourCode("vers")))
        d.version = U32Value(*p);
    if (const Property* p = list.Find(MakeFourCode("wx86")))
        d.entryPoint = CStringValue(*p);
    if (const Property* p = list.Find(MakeFourCode("hstm")))
        d.terminology = TerminologyValue(*p);
    if (const Property* p = list.Find(MakeFourCode("enbl")))
        d.enableCondition = CStringValue(*p);
    return d;
}

PluginProperties ReadPluginProperties(const ModuleResources& module)
{
    const ResourceId type("PIPL");
    const ResourceId name(16000);
    const auto bytes = module.Find(type, name, kLanguageEnglishUS);
    // Only English US is looked up; the same resource in another language counts as missing.
    if (!bytes) throw ResourceError("the module has no property list (" + type.Describe() + " " + name.Describe() + ")");
    return DescribePlugin(ParsePropertyList(*bytes));
}

}  // namespace kestrow::resources
