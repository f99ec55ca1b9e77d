// The entry point called as the editor calls it: suites acquired and
// released on every call, the caller and selector pairs it serves, and the
// statuses it hands back.
#include "PluginFixture.h"

namespace kestrow::test {
namespace {

// Drives PluginMain the way the editor does, with each call starting while no suites are held.
class EntryPoint : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // The fixture's SetUp acquires the suites; releasing them here makes each call acquire and
        // release its own, which Call then checks.
        ReleaseSuites(host.Basic(), SuiteTable, kSuiteCount);  // the entry point acquires its own
    }

    // Calls the entry point with a message carrying the host's plug-in handle, the basic suite and
    // the optional parameters, then checks that every suite pointer is back to null, no suite is
    // still held and runResult is 0, before returning the status.
    PlugStatus Call(const char* caller, const char* selector, ActionParameters* parameters = nullptr)
    {
        PluginMessage message{nullptr, host.PluginHandle(), nullptr, host.Basic(), parameters};
        const PlugStatus result = PluginMain(caller, selector, &message);
        for (const SuiteRow& row : SuiteTable)
            EXPECT_EQ(*row.pointer, nullptr) << row.name << " still set after the call";
        EXPECT_TRUE(host.suites.StillHeld().empty()) << "a suite was not released";
        EXPECT_EQ(gCanvasState.runResult, 0);
        return result;
    }

    // Relative top margin of 20 pixels, as a script would send it.
    ActionDescriptorHandle TopMargin()
    {
        // The helpers need the descriptor suite, so they hold the suites only while building and
        // drop them again before the entry point runs.
        AcquireSuites(host.Basic(), SuiteTable, kSuiteCount);
        ActionDescriptorHandle descriptor = NewDescriptor();
        descriptorSuite->PutFloat(descriptor, FourCC("Top "), 20);
        ReleaseSuites(host.Basic(), SuiteTable, kSuiteCount);
        return descriptor;
    }

    // A descriptor from "KEY=NUMBER" and "KEY=TYPE:VALUE" items (keys of
    // four characters), as an action would hand it in.
    ActionDescriptorHandle Parameters(const std::string& items)
    {
        AcquireSuites(host.Basic(), SuiteTable, kSuiteCount);
        ActionDescriptorHandle descriptor = NewDescriptor();
        size_t at = 0;
        while (at < items.size()) {
            // The search starts five characters in, past the four-character key and its '=',
            // because a key such as "Top " holds a space of its own.
            size_t end = items.find(' ', at + 5);
            if (end == std::string::npos)
                end = items.size();
            const std::string item = items.substr(at, end - at);
            const FourCode key = Code(item.substr(0, 4).c_str());
            const std::string value = item.substr(5);
            // A value of nine characters with a colon at index 4, such as "ADSt:AdLf", is an
            // enumeration of type and value; anything else is parsed as a float, so "Top =20" puts
            // 20 under "Top ".
            if (value.size() == 9 && value[4] == ':')
                descriptorSuite->PutEnumerated(descriptor, key, Code(value.substr(0, 4).c_str()),
                                               Code(value.substr(5).c_str()));
            else
                descriptorSuite->PutFloat(descriptor, key, std::stod(value));
            // Steps past the space; on the last item end is the string's size, so at passes it and
            // the loop ends.
            at = end + 1;
        }
        ReleaseSuites(host.Basic(), SuiteTable, kSuiteCount);
        return descriptor;
    }

    void TearDown() override
    {
        // Reacquired so that the fixture's TearDown can free, through the suites, the descriptors
        // the test made.
        AcquireSuites(host.Basic(), SuiteTable, kSuiteCount);  // to free what the test made
        PluginTest::TearDown();
    }
};

// Withholds one suite at a time: both the command and the about call must then return
// kPlugStatusSuiteMissing and play nothing, while Call checks that the suites that were acquired
// are still released.
TEST_F(EntryPoint, AnyMissingSuiteFailsEveryCallAndReleasesTheOthers)
{
    for (const SuiteRow& row : SuiteTable) {
        SCOPED_TRACE(row.name);
        host.faults.Reset();
        host.faults.WithholdSuite(row.name);
        ActionParameters parameters{kPlayWithoutDialog, 1, nullptr};
        EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), kPlugStatusSuiteMissing);
        EXPECT_EQ(Call("SP Interface", "About"), kPlugStatusSuiteMissing);
        EXPECT_TRUE(host.events.empty());
    }
}

// A null message, or a message with no basic suite, gives the same status as a withheld suite.
TEST_F(EntryPoint, NoMessageOrNoBasicSuiteIsAMissingSuite)
{
    EXPECT_EQ(PluginMain("PS Photoshop", "Do It", nullptr), kPlugStatusSuiteMissing);
    PluginMessage message{nullptr, host.PluginHandle(), nullptr, nullptr, nullptr};
    EXPECT_EQ(PluginMain("PS Photoshop", "Do It", &message), kPlugStatusSuiteMissing);
}

// Pairs other than the editor's caller with "Do It" and the interface caller with "About" return 0
// with no event, no dialog and the descriptor untouched; "do it" counts as a different selector.
TEST_F(EntryPoint, PairsItDoesNotServeDoNothing)
{
    ActionParameters parameters{kPlayWithoutDialog, 1, TopMargin()};
    const ActionDescriptorHandle given = parameters.descriptor;
    EXPECT_EQ(Call("SP Interface", "Do It", &parameters), 0);
    EXPECT_EQ(Call("PS Photoshop", "About", &parameters), 0);
    EXPECT_EQ(Call("PS Photoshop", "do it", &parameters), 0);
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(parameters.descriptor, given);
    EXPECT_EQ(host.faults.CallCount("Dialog.Modal"), 0u);
}

// A 20-pixel top margin on the 1000 by 500 document plays one event that grows the height to 520,
// aligned at the bottom. It then records a new descriptor with the margin and the pixel unit,
// clears recordOption and leaves one history step.
TEST_F(EntryPoint, DoItWithoutTheDialogPlaysAndRecords)
{
    ActionParameters parameters{kPlayWithoutDialog, 1, TopMargin()};
    const ActionDescriptorHandle given = parameters.descriptor;
    EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), 0);
    EXPECT_EQ(EventTexts(), std::vector<std::string>{"CnvS Hght=#Pxl:520 Vrtc=VrtL:Bttm"});
    EXPECT_EQ(host.faults.CallCount("Dialog.Modal"), 0u);
    ASSERT_NE(parameters.descriptor, given);
    EXPECT_EQ(ItemsText(Contents(parameters.descriptor).Items()), "Top =20 RlrU=RlrU:RrPx");
    EXPECT_EQ(parameters.recordOption, 0);
    // The recorded descriptor now belongs to the test, which must free it.
    Adopt(parameters.descriptor);
    ASSERT_EQ(host.documents.Target()->History().size(), 1u);
    EXPECT_EQ(host.documents.Target()->History()[0].name, "Kestrow");
}

struct FailedCommandCase {
    const char* name;
    const char* items;      // the descriptor handed in, "KEY=VALUE" or "KEY=TYPE:VALUE"
    const char* operation;  // a host call of the plug-in's that fails, or nullptr
    unsigned nth;           // which of the plug-in's calls of it
    HostStatus status;      // with what
    size_t events;          // events played before the command stopped
    PlugStatus result;
};

// A command that fails, because the editor refuses an event or a host call
// for its events or its recording fails, returns that status, records
// nothing, and the editor undoes what it had changed.
TEST_F(EntryPoint, FailedCommandReturnsItsStatusAndRecordsNothing)
{
    // Left=-5000 on a width of 1000 is refused after the top margin has played, so the margins
    // play as separate events. In "event put fails" the second unit-float put fails, which stops
    // the run after one event.
    const FailedCommandCase cases[] = {
        {"absolute size refused", "Wdth=0 Hrzn=ADSt:AdLf", nullptr, 0, 0, 1, -1703},
        {"second side refused", "Top =20 Left=-5000", nullptr, 0, 0, 2, -1703},
        {"event put fails", "Top =20 Left=10", "ActionDescriptor.PutUnitFloat", 2, -3, 1, -3},
        {"play fails", "Wdth=800 Hrzn=ADSt:AdLf", "ActionControl.Play", 1, 5, 0, 5},
        {"recording put fails", "Top =20 Left=10", "ActionDescriptor.PutFloat", 2, -108, 2, -108},
        {"recording cannot be made", "Top =20", "ActionDescriptor.Make", 2, -1, 1, -1},
    };
    for (const FailedCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.faults.Reset();
        ActionParameters parameters{kPlayWithoutDialog, 1, Parameters(c.items)};
        const ActionDescriptorHandle given = parameters.descriptor;
        if (c.operation != nullptr)
            host.faults.FailNth(c.operation, host.faults.CallCount(c.operation) + c.nth, c.status);
        const size_t before = host.events.size();
        EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), c.result);
        EXPECT_EQ(host.events.size() - before, c.events);
        // On any failure the handed-in descriptor and recordOption 1 are left as they were, and
        // the document is back to 1000 by 500 with no history.
        EXPECT_EQ(parameters.descriptor, given);
        EXPECT_EQ(parameters.recordOption, 1);
        EXPECT_EQ(host.documents.Target()->Width(), 1000);
        EXPECT_EQ(host.documents.Target()->Height(), 500);
        EXPECT_TRUE(host.documents.Target()->History().empty());
    }
}

struct ReplayCase {
    const char* name;
    int32_t width, height;
    double resolution;
    const char* items;
    std::vector<std::string> replayed;  // the events of the run without a descriptor
    PlugStatus result;                  // of both runs
};

// A run without a descriptor plays what the last run was given, in its job
// unit, and records the same, whether that run succeeded or failed.
TEST_F(EntryPoint, RunWithoutADescriptorRepeatsTheLastCommand)
{
    // Each first run changes the document, and the repeat works on that result. 25.4 mm adds 72 to
    // 500, then 72 to 572, giving 644. 10 percent of 1000 adds 100, then 10 percent of 1100 adds
    // 110, giving 1210. 50 and 200 percent take 1000 by 500 to 500 by 1000, then to 250 by 2000.
    // Five inches stays 360 at 300 ppi, since #Rlt counts 72 to the inch.
    const ReplayCase cases[] = {
        {"absolute inches", 1000, 500, 300, "Wdth=5 Hrzn=ADSt:AdCH RlrU=RlrU:RrIn",
         {"CnvS Wdth=#Rlt:360 Hrzn=HrzL:Cntr Vrtc=VrtL:Top "}, 0},
        {"absolute percent of the new size", 1000, 500, 72, "Wdth=50 Hght=200 Hrzn=ADSt:AdCH Vrtc=ADSt:AdCH RlrU=RlrU:RrPr",
         {"CnvS Wdth=#Pxl:250 Hght=#Pxl:2000 Hrzn=HrzL:Cntr Vrtc=VrtL:Cntr"}, 0},
        {"relative millimetres", 1000, 500, 72, "Top =25.4 RlrU=RlrU:RrMm", {"CnvS Hght=#Rlt:644 Vrtc=VrtL:Bttm"}, 0},
        {"relative percent", 1000, 500, 72, "Left=10 RlrU=RlrU:RrPr", {"CnvS Wdth=#Pxl:1210 Hrzn=HrzL:Rght"}, 0},
        {"refused", 1000, 500, 72, "Top =-600", {"CnvS Hght=#Pxl:-100 Vrtc=VrtL:Bttm"}, -1703},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument(c.width, c.height, c.resolution);
        ActionParameters first{kPlayWithoutDialog, 1, Parameters(c.items)};
        const ActionDescriptorHandle given = first.descriptor;
        ASSERT_EQ(Call("PS Photoshop", "Do It", &first), c.result);
        // A successful run hands back a new descriptor, which the test must free; a failed one
        // leaves the given descriptor in place.
        if (first.descriptor != given)
            Adopt(first.descriptor);

        ActionParameters again{kPlayWithoutDialog, 1, nullptr};
        const size_t before = host.events.size();
        EXPECT_EQ(Call("PS Photoshop", "Do It", &again), c.result);
        const std::vector<std::string> all = EventTexts();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.replayed);
        // A failed repeat records nothing, so its descriptor stays null.
        if (c.result != 0) {
            EXPECT_EQ(again.descriptor, nullptr);
            continue;
        }
        ASSERT_NE(first.descriptor, given);
        ASSERT_NE(again.descriptor, nullptr);
        Adopt(again.descriptor);
        // A successful repeat records the same items as the first run.
        EXPECT_EQ(ItemsText(Contents(again.descriptor).Items()), ItemsText(Contents(first.descriptor).Items()));
    }
}

// With no descriptor, the run plays straight from the shared state: absolute mode, anchor 9 and
// width only give one width event aligned right and bottom.
TEST_F(EntryPoint, NoDescriptorRunsWhatTheStateHolds)
{
    gCanvasState.absoluteMode = true;
    gCanvasState.anchor = 9;
    gCanvasState.newWidth = 10;
    gCanvasState.changedDims = kChangedWidth;
    ActionParameters parameters{kPlayWithoutDialog, 1, nullptr};
    EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), 0);
    EXPECT_EQ(EventTexts(), std::vector<std::string>{"CnvS Wdth=#Pxl:10 Hrzn=HrzL:Rght Vrtc=VrtL:Bttm"});
    ASSERT_NE(parameters.descriptor, nullptr);
    Adopt(parameters.descriptor);
}

// A failing host call made before anything plays comes back as the run's status with the same
// value, including -32768 and 32767 at either end, and nothing is played or recorded.
TEST_F(EntryPoint, HostFailuresBeforeTheRunComeBackWidened)
{
    struct Case {
        const char* operation;
        HostStatus status;
    };
    for (const Case& c : {Case{"UIHooks.GetPluginName", -32768}, Case{"ActionReference.Make", -1},
                          Case{"ActionReference.PutEnumerated", 32767}, Case{"ActionControl.SuspendHistory", -108}}) {
        SCOPED_TRACE(c.operation);
        host.faults.Reset();
        host.faults.FailNth(c.operation, 1, c.status);
        ActionParameters parameters{kPlayWithoutDialog, 1, TopMargin()};
        const ActionDescriptorHandle given = parameters.descriptor;
        EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), static_cast<PlugStatus>(c.status));
        EXPECT_EQ(parameters.descriptor, given);
        EXPECT_TRUE(host.events.empty());
    }
}

// Declining the dialog returns kPlugStatusCancelled, even with commandPlayed left at 1 by an
// earlier run, and leaves the descriptor and recordOption as given, after exactly one modal
// dialog.
TEST_F(EntryPoint, CancelledDialogReturnsMinus128AndLeavesTheParameters)
{
    gCanvasState.commandPlayed = 1;  // an earlier run played: this run must not count it
    host.dialogs.SetDefaultResult(0);
    ActionParameters parameters{kPlayWithDialog, 1, TopMargin()};
    const ActionDescriptorHandle given = parameters.descriptor;
    EXPECT_EQ(Call("PS Photoshop", "Do It", &parameters), kPlugStatusCancelled);
    EXPECT_EQ(parameters.descriptor, given);
    EXPECT_EQ(parameters.recordOption, 1);
    EXPECT_EQ(host.faults.CallCount("Dialog.Modal"), 1u);
}

// The about call runs exactly one dialog, with resource id 18000, and returns 0.
TEST_F(EntryPoint, AboutOpensTheAboutBoxAndSucceeds)
{
    host.dialogs.SetDefaultResult(-5);  // whatever the box answers is ignored
    EXPECT_EQ(Call("SP Interface", "About"), 0);
    ASSERT_EQ(host.dialogs.Runs().size(), 1u);
    EXPECT_EQ(host.dialogs.Runs()[0].resourceId, 18000);
}

}  // namespace
}  // namespace kestrow::test
