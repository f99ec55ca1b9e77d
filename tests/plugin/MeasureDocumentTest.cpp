// Measuring the target document, and reading one descriptor item of any type.
#include <cmath>

#include "PluginFixture.h"
#include "model/ActionList.h"
#include "ops/DocumentOps.h"

namespace kestrow::test {
namespace {

// MeasureDocument(1) turns the host's point sizes into pixels with the resolution, 72 × 300 / 72 =
// 300 and 144 × 300 / 72 = 600, and stores the resolution; MeasureDocument(0) keeps the sizes in
// points.
TEST_F(PluginTest, MeasureInPixelsConvertsTheHostsPointsWithTheResolution)
{
    OpenDocument(300, 600, 300);  // the host answers 72 x 144 points
    MeasureDocument(1);
    EXPECT_DOUBLE_EQ(gCanvasState.docWidth, 300);
    EXPECT_DOUBLE_EQ(gCanvasState.docHeight, 600);
    EXPECT_EQ(gCanvasState.resolution, 300);

    MeasureDocument(0);
    EXPECT_DOUBLE_EQ(gCanvasState.docWidth, 72);
    EXPECT_DOUBLE_EQ(gCanvasState.docHeight, 144);
}

// At 72 ppi points and pixels agree, so the fixture's 1000 by 500 document measures as it is.
TEST_F(PluginTest, MeasureAtExactly72PpiLeavesTheHostsValues)
{
    MeasureDocument(1);
    EXPECT_EQ(gCanvasState.docWidth, 1000);
    EXPECT_EQ(gCanvasState.docHeight, 500);
}

TEST_F(PluginTest, FailedMeasurementKeepsTheEarlierValues)
{
    gCanvasState.docWidth = 11;
    gCanvasState.docHeight = 22;
    gCanvasState.resolution = 72;
    // The first and second Get calls from now both fail, so neither side is read and the earlier
    // width and height stay.
    host.faults.FailNth("ActionControl.Get", host.faults.CallCount("ActionControl.Get") + 1, -1);
    host.faults.FailNth("ActionControl.Get", host.faults.CallCount("ActionControl.Get") + 2, -1);
    MeasureDocument(1);
    EXPECT_EQ(gCanvasState.docWidth, 11);
    EXPECT_EQ(gCanvasState.docHeight, 22);
}

// A null value output gives kPlugStatusParameterMissing before any reference is made, so nothing
// is left to free.
TEST_F(PluginTest, DocumentPropertyNeedsAnOutputAndMakesNothingWithout)
{
    FourCode unit = 0;
    const unsigned made = host.faults.CallCount("ActionReference.Make");
    EXPECT_EQ(GetDocumentProperty(FourCC("Dcmn"), FourCC("Wdth"), nullptr, &unit), kPlugStatusParameterMissing);
    EXPECT_EQ(host.faults.CallCount("ActionReference.Make"), made);
}

// Each failing step, whether putting a part of the reference or the Get itself, returns its own
// status (-42 here) and leaves width unwritten at -1.
TEST_F(PluginTest, DocumentPropertyFreesWhatItMadeWhenAStepFails)
{
    for (const char* operation : {"ActionReference.PutProperty", "ActionReference.PutEnumerated", "ActionControl.Get"}) {
        SCOPED_TRACE(operation);
        double width = -1;
        FourCode unit = 0;
        host.faults.FailNth(operation, host.faults.CallCount(operation) + 1, -42);
        EXPECT_EQ(GetDocumentProperty(FourCC("Dcmn"), FourCC("Wdth"), &width, &unit), -42);
        EXPECT_EQ(width, -1);
    }
}

// With key 0 the whole answer descriptor is handed out; the caller owns and frees it, and it holds
// the width item.
TEST_F(PluginTest, DocumentPropertyWithoutKeyHandsTheWholeAnswerToTheCaller)
{
    ActionDescriptorHandle whole = nullptr;
    ASSERT_EQ(GetDocumentProperty(FourCC("Dcmn"), 0, &whole, nullptr), 0);
    ASSERT_NE(whole, nullptr);
    Adopt(whole);
    EXPECT_TRUE(Contents(whole).Has(FourCC("Wdth")));
}

// An absent key reads as success and leaves the value as it was, but a null value pointer is
// refused even then, so that check does not depend on the key being present.
TEST_F(PluginTest, AbsentKeyReadsAsSuccessAndLeavesTheOutput)
{
    ActionDescriptorHandle descriptor = NewDescriptor();
    double value = 5;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("Wdth"), &value, nullptr), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("Wdth"), nullptr, nullptr), kPlugStatusParameterMissing);
}

// One item of each type the reader serves, each read into the output type that fits it.
TEST_F(PluginTest, ReadDescriptorItemDispatchesOnEveryItemType)
{
    ActionDescriptorHandle descriptor = NewDescriptor();
    host::Descriptor& d = Contents(descriptor);
    d.PutInteger(FourCC("lng "), -7);
    d.PutFloat(FourCC("dbl "), 2.5);
    d.PutUnitFloat(FourCC("unf "), FourCC("#Rlt"), 36);
    d.PutBoolean(FourCC("bln "), true);
    d.PutEnumerated(FourCC("enm "), FourCC("ADSt"), FourCC("AdRg"));
    d.PutClass(FourCC("cls "), FourCC("Dcmn"));
    d.PutGlobalClass(FourCC("gcl "), FourCC("Lyr "));
    d.PutObject(FourCC("obj1"), FourCC("Objc"), host::Descriptor{});
    d.PutGlobalObject(FourCC("obj2"), FourCC("Glbo"), host::Descriptor{});
    d.PutList(FourCC("lst "), host::ActionList{});
    d.PutAlias(FourCC("als "), "/tmp/a");
    d.PutPath(FourCC("pth "), "/tmp/b");
    d.PutString(FourCC("txt "), "hello");

    int32_t integer = 0;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("lng "), &integer, nullptr), 0);
    EXPECT_EQ(integer, -7);
    double number = 0;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("dbl "), &number, nullptr), 0);
    EXPECT_EQ(number, 2.5);
    FourCode unit = 0;
    // A unit float needs the second pointer for its unit; without it the read is refused.
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("unf "), &number, nullptr), kPlugStatusParameterMissing);
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("unf "), &number, &unit), 0);
    EXPECT_EQ(number, 36);
    EXPECT_EQ(unit, FourCC("#Rlt"));
    HostBool flag = 0;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("bln "), &flag, nullptr), 0);
    EXPECT_NE(flag, 0);
    FourCode type = 0, value = 0;
    // An enumeration needs the second pointer for its type and gives its value through the first.
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("enm "), &value, nullptr), kPlugStatusParameterMissing);
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("enm "), &value, &type), 0);
    EXPECT_EQ(type, FourCC("ADSt"));
    EXPECT_EQ(value, FourCC("AdRg"));
    FourCode classCode = 0;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("cls "), &classCode, nullptr), 0);
    EXPECT_EQ(classCode, FourCC("Dcmn"));
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("gcl "), &classCode, nullptr), 0);
    EXPECT_EQ(classCode, FourCC("Lyr "));

    for (const char* key : {"obj1", "obj2"}) {
        ActionDescriptorHandle object = nullptr;
        // An object needs the second pointer for its class; the object handed out belongs to the
        // caller.
        EXPECT_EQ(ReadDescriptorItem(descriptor, Code(key), &object, nullptr),
                  kPlugStatusParameterMissing);
        EXPECT_EQ(ReadDescriptorItem(descriptor, Code(key), &object, &classCode), 0);
        ASSERT_NE(object, nullptr);
        Adopt(object);  // a getter's answer belongs to the caller
    }
    // Lists, and both alias and path items, come back as new handles that the caller frees through
    // the descriptor suite.
    ActionListHandle list = nullptr;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("lst "), &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(descriptorSuite->FreeList(list), 0);
    for (const char* key : {"als ", "pth "}) {
        AliasHandle alias = nullptr;
        EXPECT_EQ(ReadDescriptorItem(descriptor, Code(key), &alias, nullptr), 0);
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(descriptorSuite->FreeAlias(alias), 0);
    }

    char text[16] = "";
    uint32_t length = 0;
    // Text needs the length pointer as well; with it the read gives a length of 5 and the text
    // "hello".
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("txt "), text, nullptr), kPlugStatusParameterMissing);
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("txt "), text, &length), 0);
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(text, "hello");
}

// An item type the reader has no case for returns kPlugStatusNotImplemented.
TEST_F(PluginTest, UnhandledItemTypeIsNotImplemented)
{
    ActionDescriptorHandle descriptor = NewDescriptor();
    Contents(descriptor).Put(FourCC("odd "), FourCC("tdta"), std::string("raw"));
    double value = 0;
    EXPECT_EQ(ReadDescriptorItem(descriptor, FourCC("odd "), &value, nullptr), kPlugStatusNotImplemented);
}

}  // namespace
}  // namespace kestrow::test
