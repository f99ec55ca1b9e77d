// Descriptors read back from the JSON the command writes for them: every
// item type the report shows reads back to the same items, and whatever is
// not such a descriptor is refused with one line saying where and why.
#include "DescriptorJson.h"
#include "ReportJson.h"

#include "model/ActionList.h"
#include "model/ItemTypes.h"
#include "model/Reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrow::cli {
namespace {



// Builds a descriptor with one item put through each Put call below, with values at the edges of
// their ranges, so that a lossy or reordering JSON round trip shows up as a difference.
host::Descriptor EveryItemType()
{
    host::Descriptor inner;
    inner.PutFloat(FourCC("Hrzn"), -0.125);
    inner.PutEnumerated(FourCC("Unt "), FourCC("RlrU"), FourCC("RrMm"));
    // The list holds an integer, a text and an object, so list items are read back by their own
    // type as well as descriptor items; make_shared copies inner, so the list's object and the
    // later PutObject calls each start from the same contents.
    auto list = std::make_shared<host::ActionList>();
    list->Append(host::itemtype::kInteger, int32_t{7});
    // A newline and double quotes force the JSON writer and reader to escape and unescape the
    // text.
    list->Append(host::itemtype::kText, std::string("two\nlines \"quoted\""));
    list->Append(host::itemtype::kObject, host::ObjectValue{FourCC("Pnt "), std::make_shared<host::Descriptor>(inner)});
    host::Reference reference;
    reference.AddProperty(FourCC("Prpr"), FourCC("Wdth"));
    reference.AddEnumerated(FourCC("Dcmn"), FourCC("Ordn"), FourCC("Trgt"));

    host::Descriptor d;
    d.PutFloat(FourCC("Top "), 20);
    d.PutFloat(FourCC("Btom"), 0.1 + 0.2);  // a double that needs all its digits
    d.PutFloat(FourCC("Wdth"), -1e300);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // negating it would not give the int32 minimum.
    d.PutInteger(FourCC("Left"), -2147483647 - 1);
    d.PutInteger(FourCC("Rght"), 2147483647);
    d.PutUnitFloat(FourCC("Hght"), FourCC("#Pxl"), 800.5);
    d.PutEnumerated(FourCC("RlrU"), FourCC("RlrU"), FourCC("RrIn"));
    d.PutBoolean(FourCC("Bool"), false);
    // Non-ASCII UTF-8 text checks that multi-byte characters pass through JSON unchanged.
    d.PutString(FourCC("Nm  "), "canvas é");
    d.PutClass(FourCC("Cls "), FourCC("Dcmn"));
    d.PutGlobalClass(FourCC("GCls"), FourCC("Lyr "));
    d.PutObject(FourCC("Objc"), FourCC("Pnt "), inner);
    d.PutGlobalObject(FourCC("GObj"), FourCC("Pnt "), inner);
    d.PutList(FourCC("List"), *list);
    // The reference mixes a property part and an enumerated part, the two "form" values the reader
    // accepts.
    d.PutReference(FourCC("null"), reference);
    d.PutAlias(FourCC("Als "), "/tmp/a b.psd");
    d.PutPath(FourCC("Pth "), "C:\\images\\a.psd");
    d.PutFloat(0x00010203, 1);  // a key of unprintable bytes
    return d;
}

// Writes the descriptor to JSON, reads it back from both layouts, and writes the result again:
// equal JSON means the same keys, types and values in the same order.
TEST(ActionFileReading, EveryItemTypeReadsBackToTheSameItems)
{
    const host::Descriptor written = EveryItemType();
    const nlohmann::ordered_json json = DescriptorToJson(written);
    // -1 is nlohmann's compact dump and 2 indents by two spaces, so reading must not depend on
    // whitespace.
    for (const int indent : {-1, 2}) {
        const DescriptorRead read = DescriptorFromJson(json.dump(indent));
        ASSERT_TRUE(read.descriptor) << read.error;
        EXPECT_EQ(DescriptorToJson(*read.descriptor), json) << indent;
        // Count is checked as well, so an item that both the reader and the writer drop cannot
        // pass unnoticed.
        ASSERT_EQ(read.descriptor->Count(), written.Count());
    }
    // The numbers are the same doubles and integers, not near ones.
    const host::Descriptor read = *DescriptorFromJson(json.dump()).descriptor;
    EXPECT_EQ(read.GetFloat(FourCC("Btom")), 0.1 + 0.2);
    EXPECT_EQ(read.GetFloat(FourCC("Wdth")), -1e300);
    EXPECT_EQ(read.GetInteger(FourCC("Left")), -2147483647 - 1);
    // JSON prints 20.0 as the whole number 20; the item must still read back as a double because
    // its "type" says doub, not because of how the number looks.
    EXPECT_EQ(read.Find(FourCC("Top "))->type, host::itemtype::kFloat) << "20 written whole is still a double";
}

// A three-character code such as "Top" is padded with a blank to "Top ", for keys and for
// enumeration codes alike.
TEST(ActionFileReading, ShortCodesArePaddedAndAnEmptyArrayIsAnEmptyDescriptor)
{
    const DescriptorRead read = DescriptorFromJson(
        R"([{"key": "Top", "type": "doub", "value": 5}, {"key":"Hrzn","type":"enum","enumType":"ADSt","value":"AdCH"}])");
    ASSERT_TRUE(read.descriptor) << read.error;
    EXPECT_EQ(read.descriptor->GetFloat(FourCC("Top ")), 5.0);
    EXPECT_EQ(read.descriptor->GetEnumerated(FourCC("Hrzn"))->value, FourCC("AdCH"));

    // Blanks and a newline around the array are accepted; an empty array gives a descriptor with
    // no items, which is different from a refusal, where descriptor is null.
    const DescriptorRead empty = DescriptorFromJson(" [ ]\n");
    ASSERT_TRUE(empty.descriptor) << empty.error;
    EXPECT_EQ(empty.descriptor->Count(), 0u);
}

// Each case must be refused (no descriptor) with an error that contains the given fragment and
// holds no newline.
TEST(ActionFileReading, WhatIsNoDescriptorIsRefusedSayingWhereAndWhy)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Wraps one doub in 40 VlLs lists and then puts it under a top-level list item, so the nesting
    // is well past the 32-level limit.
    std::string nested = R"({"type":"doub","value":1})";
    for (int i = 0; i < 40; ++i) nested = R"({"type":"VlLs","value":[)" + nested + "]}";
    nested = R"([{"key":"Deep","type":"VlLs","value":[)" + nested + "]}]";
    // JSON the parser cannot read (empty, cut short, two top-level values, the bare NaN token)
    // gives "not JSON: " followed by the parser's reason; 1e999 is valid JSON syntax but overflows
    // a double; every other case is valid JSON whose shape is wrong.
    const Case cases[] = {
        {"", "not JSON: "},
        {"[{\"key\": \"Top \"", "not JSON: "},
        {"[1] [2]", "not JSON: "},
        {R"([{"key":"Top ","type":"doub","value":NaN}])", "not JSON: "},
        {R"([{"key":"Top ","type":"doub","value":1e999}])", "not JSON: number overflow"},
        {R"({"key":"Top ","type":"doub","value":1})", "must be an array of items, not an object"},
        {R"(null)", "must be an array of items, not null"},
        {R"([20])", "item 1: must be an object, not a number"},
        {R"([{"type":"doub","value":1}])", "item 1: no \"key\""},
        {R"([{"key":"Top ","value":1}])", "item 1: no \"type\""},
        {R"([{"key":"Top ","type":"doub"}])", "item 1: no \"value\""},
        {R"([{"key":"Top ","type":"doub","value":"20"}])", "item 1: \"value\" must be a number, not a text"},
        {R"([{"key":"Top ","type":"doub","value":null}])", "item 1: \"value\" must be a number, not null"},
        {R"([{"key":"Left","type":"long","value":10.5}])", "item 1: \"value\" must be a whole number, not a number"},
        {R"([{"key":"Left","type":"long","value":2147483648}])", "item 1: \"value\" does not fit in 32 bits: 2147483648"},
        {R"([{"key":"Left","type":"long","value":-2147483649}])", "item 1: \"value\" does not fit in 32 bits"},
        {R"([{"key":"Left","type":"long","value":18446744073709551615}])", "does not fit in 32 bits"},
        {R"([{"key":"Hght","type":"UntF","value":3}])", "item 1: no \"unit\""},
        {R"([{"key":"RlrU","type":"enum","value":"RrPx"}])", "item 1: no \"enumType\""},
        {R"([{"key":"Bool","type":"bool","value":1}])", "item 1: \"value\" must be true or false, not a number"},
        {R"([{"key":"Top ","type":"doub","value":1,"unit":"#Pxl"}])", "item 1: unexpected field \"unit\""},
        {R"([{"key":"Top ","type":"doub","value":1},{"key":"Top","type":"doub","value":2}])",
         "item 2: key \"Top \" is given twice"},
        {R"([{"key":"Top ","type":"dubl","value":1}])", "item 1: unknown item type \"dubl\""},
        {R"([{"key":"Top  ","type":"doub","value":1}])", "item 1: \"key\" is no four-character code: \"Top  \""},
        {R"([{"key":"","type":"doub","value":1}])", "item 1: \"key\" is no four-character code: \"\""},
        {R"([{"key":"0x0000000G","type":"doub","value":1}])", "\"key\" is no four-character code"},
        {R"([{"key":5,"type":"doub","value":1}])", "item 1: \"key\" must be a four-character code, not a number"},
        {R"([{"key":"List","type":"VlLs","value":[{"key":"Top ","type":"doub","value":1}]}])",
         "item 1: list item 1: unexpected field \"key\""},
        {R"([{"key":"Top ","type":"doub","value":1},{"key":"Obj ","type":"Objc","class":"Pnt ","value":[{"key":"Hrzn","type":"doub","value":true}]}])",
         "item 2: item 1: \"value\" must be a number, not a boolean"},
        {R"([{"key":"null","type":"obj ","value":[{"form":"name","class":"Dcmn"}]}])",
         "item 1: part 1: \"form\" must be \"property\" or \"enumerated\", not \"name\""},
        {nested.c_str(), "nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        const DescriptorRead read = DescriptorFromJson(c.text);
        EXPECT_FALSE(read.descriptor) << c.text;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.text << "\n" << read.error;
        // The error must fit on one line, so the fragment search above sees all of it and it can
        // be shown as a single message.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.text << "\n" << read.error;
    }
}

}  // namespace
}  // namespace kestrow::cli
