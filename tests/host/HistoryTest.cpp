/*
 * Checks how the host groups document changes into history states. PlayHeight plays one
 * height-setting event. Suspend runs SuspendHistory on the target document with the static Proc,
 * which reaches the running test through current, plays the queued heights and returns procResult.
 * A step with at least one applied change becomes one state under the given name; a step with none
 * adds nothing, and a failed step is undone. The tests then check size, image offset, the history
 * and undone lists, and undo and redo.
 */
#include "HostFixture.h"

#include "model/StatusCodes.h"

namespace kestrow::host::testing {
namespace {

class History : public HostFixture {
protected:
    // Makes and frees its own descriptor and any result, so a play leaves no live handle. The
    // height goes in as a unit float, next to the fixed Vrtc enumeration.
    void PlayHeight(int32_t pixels)
    {
        ActionDescriptorHandle d = MakeDescriptor();
        descriptors->PutUnitFloat(d, FourCC("Hght"), FourCC("#Pxl"), pixels);
        descriptors->PutEnumerated(d, FourCC("Vrtc"), FourCC("VrtL"), FourCC("Bttm"));
        ActionDescriptorHandle result = nullptr;
        control->Play(&result, FourCC("CnvS"), d, 2);
        // Play may hand back no result, so it is freed only when set.
        if (result) descriptors->Free(result);
        descriptors->Free(d);
    }

    HostNameValue PluginName()
    {
        HostNameValue name = nullptr;
        // The name is a host-owned handle that callers do not free.
        EXPECT_EQ(uiHooks->GetPluginName(host.PluginHandle(), &name), 0);
        return name;
    }

    // Runs SuspendHistory on the target document with a procedure that plays
    // the given heights; returns its status.
    HostStatus Suspend(std::vector<int32_t> heights, HostNameValue name)
    {
        current = this;
        plays = std::move(heights);
        calls = 0;
        // Made before the call and freed after it, so Suspend leaves no handle behind.
        ActionReferenceHandle reference = TargetReference();
        const HostStatus status = control->SuspendHistory(reference, Proc, &parameters, name);
        references->Free(reference);
        current = nullptr;
        return status;
    }

    static PlugStatus HOSTCALL Proc(ActionParameters* data)
    {
        ++current->calls;
        // Lets tests check that the procedure receives the very parameters pointer passed to
        // SuspendHistory.
        current->seenData = data;
        for (int32_t height : current->plays) current->PlayHeight(height);
        return current->procResult;
    }

    // The test whose procedure runs: a C procedure carries no context.
    static inline History* current = nullptr;
    std::vector<int32_t> plays;
    int calls = 0;
    PlugStatus procResult = 0;  // what the procedure returns
    ActionParameters parameters{2, 1, nullptr};
    ActionParameters* seenData = nullptr;
};

TEST_F(History, EventsInsideOneSuspendedStepFormOneStateNamedAfterThePlugin)
{
    Document& document = host.documents.Open(1000, 500, 72);
    // Two height changes inside one step give one state of two changes and a final height of 540.
    ASSERT_EQ(Suspend({520, 540}, PluginName()), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenData, &parameters);
    ASSERT_EQ(document.History().size(), 1u);
    EXPECT_EQ(document.History()[0].name, "Kestrow");
    EXPECT_EQ(document.History()[0].changes.size(), 2u);
    EXPECT_EQ(document.Height(), 540);
}

TEST_F(History, AStepWithoutAnAppliedChangeAddsNoState)
{
    Document& document = host.documents.Open(1000, 500, 72);
    ASSERT_EQ(Suspend({}, PluginName()), 0);
    // Height 0 is refused by the event, and 500 matches the current height, so neither adds a
    // state. calls is reset by each Suspend, so 1 means the last step ran the procedure once.
    ASSERT_EQ(Suspend({0}, PluginName()), 0) << "a refused event is no change";
    ASSERT_EQ(Suspend({500}, PluginName()), 0) << "nor is one that keeps the size";
    EXPECT_EQ(calls, 1);
    // Both the refused play and the size-keeping play are logged as events, yet neither changes
    // the history.
    EXPECT_EQ(host.events.size(), 2u);
    EXPECT_TRUE(document.History().empty());
}

// A procedure that returns non-zero is a failed command: whatever it
// changed is taken back, and the history gains no state.
TEST_F(History, AFailedCommandIsUndoneAndAddsNoState)
{
    struct Case {
        const char* name;
        std::vector<int32_t> heights;
        PlugStatus result;
    };
    const Case cases[] = {
        {"two changes, then a refusal", {520, 540, 0}, -1703},
        {"one change, then a failure of its own", {700}, 1},
        {"cancelled after a change", {510}, -128},
        {"nothing changed", {}, -1},
    };
    Document& document = host.documents.Open(1000, 500, 72);
    // Played outside any step, it forms its own state. That is why every case still expects one
    // state and a height of 510.
    PlayHeight(510);  // an earlier command, outside any step, stays
    const int32_t imageY = document.ImageY();
    for (const Case& c : cases) {
        procResult = c.result;
        // Suspend answers 0 even when the procedure fails; the failure shows only in the restored
        // document.
        EXPECT_EQ(Suspend(c.heights, PluginName()), 0) << c.name << ": the proc's status is not returned";
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(document.Width(), 1000) << c.name;
        EXPECT_EQ(document.Height(), 510) << c.name;
        EXPECT_EQ(document.ImageX(), 0) << c.name;
        EXPECT_EQ(document.ImageY(), imageY) << c.name << ": the image is back where it was";
        EXPECT_EQ(document.History().size(), 1u) << c.name;
    }
    procResult = 0;
    ASSERT_EQ(Suspend({600}, PluginName()), 0);
    EXPECT_EQ(document.Height(), 600) << "a command that succeeds after a failed one keeps its change";
    ASSERT_EQ(document.History().size(), 2u);
    EXPECT_EQ(document.History()[1].changes.size(), 1u);
}

TEST_F(History, EachStepAndEachEventOutsideOneIsItsOwnState)
{
    Document& document = host.documents.Open(1000, 500, 72);
    PlayHeight(510);
    ASSERT_EQ(Suspend({520}, PluginName()), 0);
    ASSERT_EQ(Suspend({530, 540}, PluginName()), 0);
    ASSERT_EQ(document.History().size(), 3u);
    // A play outside a step forms its own state, named after the event, not the plug-in.
    EXPECT_EQ(document.History()[0].name, "Canvas Size");
    EXPECT_EQ(document.History()[1].changes.size(), 1u);
    EXPECT_EQ(document.History()[2].changes.size(), 2u);
}

// A document without pixels steps back and forth through its states too:
// a state of two changes is taken back whole, and put back whole.
TEST_F(History, UndoAndRedoTakeBackAndPutBackWholeStatesOfADocumentWithoutPixels)
{
    Document& document = host.documents.Open(1000, 500, 72);
    ASSERT_EQ(Suspend({520, 540}, PluginName()), 0);
    PlayHeight(560);
    // ImageY follows the height growth. 560 minus 500 gives 60; undoing to 540 gives 40, and
    // undoing to 500 gives 0.
    ASSERT_EQ(document.ImageY(), 60);
    ASSERT_TRUE(document.UndoState());
    EXPECT_EQ(document.Height(), 540);
    EXPECT_EQ(document.ImageY(), 40);
    ASSERT_TRUE(document.UndoState());
    EXPECT_EQ(document.Height(), 500);
    EXPECT_EQ(document.ImageY(), 0);
    EXPECT_EQ(document.Width(), 1000);
    EXPECT_TRUE(document.History().empty());
    EXPECT_FALSE(document.UndoState());
    // The document has no pixel image at any point, so only size and offset move.
    EXPECT_EQ(document.Image(), nullptr);
    ASSERT_TRUE(document.RedoState());
    EXPECT_EQ(document.Height(), 540);
    EXPECT_EQ(document.ImageY(), 40);
    ASSERT_EQ(document.History().size(), 1u);
    EXPECT_EQ(document.History()[0].name, "Kestrow");
    ASSERT_EQ(document.Undone().size(), 1u);
    // The state still undone is the single-event one from the play of 560.
    EXPECT_EQ(document.Undone()[0].name, HistoryRecorder::kSingleEventName);
    // A new command drops what was undone, as editors do.
    ASSERT_EQ(Suspend({600}, PluginName()), 0);
    EXPECT_TRUE(document.Undone().empty());
    EXPECT_FALSE(document.RedoState());
    EXPECT_EQ(document.Height(), 600);
}

TEST_F(History, SuspendRefusesWithoutADocumentOrWithABadNameAndDoesNotCallTheProcedure)
{
    EXPECT_EQ(Suspend({520}, PluginName()), kHostStatusNoDocument);
    EXPECT_EQ(calls, 0);
    host.documents.Open(1000, 500, 72);
    // A made-up name token is refused before the procedure runs.
    EXPECT_EQ(Suspend({520}, HandleOf<HostNameValue>(0x1234)), kHostStatusBadHandle);
    EXPECT_EQ(calls, 0);
}

TEST_F(History, ThePluginNameIsTheHostsAndCannotBeFreedAsADescriptor)
{
    HostNameValue name = PluginName();
    EXPECT_EQ(descriptors->Free(HandleOf<ActionDescriptorHandle>(TokenOf(name))), kHostStatusBadHandle);
    EXPECT_TRUE(host.handles.IsLive(TokenOf(name)));
    // A plug-in reference the host did not issue gets a failure.
    EXPECT_NE(uiHooks->GetPluginName(HandleOf<PluginRef>(0x99), &name), 0) << "another module's reference";
}

}  // namespace
}  // namespace kestrow::host::testing
