/*
 * Drives the dialog suites through the host's modal dialog loop. RunModal calls Modal with the
 * static Init procedure, which reaches the running test through the static current pointer and
 * runs that test's init body. Templates supplies one template, resource 16000, with button 1, edit
 * 3, popup 7 and checkbox 9. In tests that set no source, the dialog is logged as not built and
 * GetItem answers null. A script set on host.dialogs plays user steps such as typing, clicking,
 * tracking and ending inside the modal session.
 */
#include "HostFixture.h"

#include <functional>
#include <memory>
#include <optional>

namespace kestrow::host::testing {
namespace {

class Templates : public DialogSource {
public:
    // Any resource id other than 16000 yields no template.
    std::optional<DialogTemplate> Find(int32_t resourceId) const override
    {
        if (resourceId != 16000) return std::nullopt;
        return DialogTemplate{16000, "Canvas", {{1, ItemKind::Button, "OK"}, {3, ItemKind::Edit, "0"},
                                                 {7, ItemKind::Popup, ""}, {9, ItemKind::Checkbox, "Uniform"}}};
    }
};

class DialogManagerTest : public HostFixture {
protected:
    DialogManagerTest()
    {
        dialogSuite = Acquire<DialogSuite5>(kDialogSuiteName, kDialogSuiteVersion);
        items = Acquire<ItemSuite4>(kItemSuiteName, kItemSuiteVersion);
        lists = Acquire<ListSuite1>(kListSuiteName, kListSuiteVersion);
        entries = Acquire<EntrySuite2>(kEntrySuiteName, kEntrySuiteVersion);
        trackers = Acquire<TrackerSuite1>(kTrackerSuiteName, kTrackerSuiteVersion);
    }

    // Runs Modal with an init procedure that calls `init` with the dialog;
    // the checks inside `init` count only if Modal called it, once.
    int32_t RunModal(int32_t resourceId, std::function<void(DialogRef)> init)
    {
        // current is set just before Modal and cleared right after, so Init reaches this test only
        // while the call is running.
        current = this;
        initBody = std::move(init);
        // Reset on every run so that the check below counts only this call of Modal.
        initRuns = 0;
        const int32_t result = dialogSuite->Modal(host.PluginHandle(), "Canvas", resourceId, 0, Init, nullptr, 0);
        current = nullptr;
        if (initRuns != 1) ADD_FAILURE() << "Modal called the init procedure " << initRuns << " times, not once";
        return result;
    }

    static PlugStatus HOSTCALL Init(DialogRef dialog)
    {
        // Counted before the body runs, so a body that stops early on a failed ASSERT is still
        // counted.
        ++current->initRuns;
        current->initBody(dialog);
        // Returns 0 whatever the body found; failures are recorded by gtest and not passed back to
        // Modal.
        return 0;
    }

    // The test whose procedures run: C procedures carry no context.
    static inline DialogManagerTest* current = nullptr;
    std::function<void(DialogRef)> initBody;
    int initRuns = 0;
    const DialogSuite5* dialogSuite = nullptr;
    const ItemSuite4* items = nullptr;
    const ListSuite1* lists = nullptr;
    const EntrySuite2* entries = nullptr;
    const TrackerSuite1* trackers = nullptr;
};

// With no source, GetItem yields null, and every item and list call below must tolerate a null
// argument. The modal result is 0 by default and 1 after SetDefaultResult(1). Both runs are
// logged, the first as not built.
TEST_F(DialogManagerTest, WithoutATemplateModalRunsInitAndEndsWithTheConfiguredResult)
{
    EXPECT_EQ(RunModal(16000, [&](DialogRef dialog) {
                  ItemRef item = dialogSuite->GetItem(dialog, 16001);
                  EXPECT_EQ(item, nullptr);
                  items->SetText(item, "ignored");
                  char text[4] = "abc";
                  items->GetText(item, text, 3);
                  EXPECT_STREQ(text, "abc") << "a null item leaves the buffer alone";
                  EXPECT_EQ(items->GetList(item), nullptr);
                  EXPECT_EQ(lists->InsertEntry(nullptr, 0), nullptr);
              }),
              0);
    host.dialogs.SetDefaultResult(1);
    EXPECT_EQ(RunModal(16000, [](DialogRef) {}), 1);
    ASSERT_EQ(host.dialogs.Runs().size(), 2u);
    EXPECT_FALSE(host.dialogs.Runs()[0].built);
}

TEST_F(DialogManagerTest, EndModalDecidesTheResultAndAScriptCanPlayUserSteps)
{
    host.dialogs.SetSource(std::make_shared<Templates>());
    // EndModal called from the init procedure decides that Modal returns 5.
    EXPECT_EQ(RunModal(16000, [&](DialogRef dialog) { dialogSuite->EndModal(dialog, 5, 0); }), 5);

    // Static because the notify procedure is a lambda without captures, turned into a C function
    // pointer.
    static int notified = 0;
    notified = 0;
    host.dialogs.SetScript([](ModalSession& session) {
        // Twelve characters are typed into edit 3, but init has capped its length at 10, so only
        // the first ten are kept.
        EXPECT_TRUE(session.Type(3, "123456789012"));
        EXPECT_EQ(session.Item(3)->text, "1234567890") << "typing stops at the maximum length";
        EXPECT_TRUE(session.Click(9));
        EXPECT_TRUE(session.Item(9)->value);
        // End(2) fixes Modal's result at 2, and any step after it is refused.
        session.End(2);
        EXPECT_FALSE(session.Click(9)) << "no steps after the dialog ended";
    });
    EXPECT_EQ(RunModal(16000, [&](DialogRef dialog) {
                  ItemRef edit = dialogSuite->GetItem(dialog, 3);
                  items->SetMaxTextLength(edit, 10);
                  items->SetNotifyProc(edit, [](ItemRef, NotifierRef) { ++notified; });
                  EXPECT_EQ(items->GetID(edit), 3);
                  EXPECT_EQ(items->GetDialog(edit), dialog);
              }),
              2);
    // Only the edit item has a notify procedure, so this count of one comes from the steps played
    // on item 3.
    EXPECT_EQ(notified, 1);
}

TEST_F(DialogManagerTest, PopupEntriesKeepTheirOrderIdsAndSelection)
{
    host.dialogs.SetSource(std::make_shared<Templates>());
    RunModal(16000, [&](DialogRef dialog) {
        ListRef list = items->GetList(dialogSuite->GetItem(dialog, 7));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(items->GetList(dialogSuite->GetItem(dialog, 3)), nullptr) << "an edit item has no list";
        const char* labels[] = {"pixels", "percent", "mm"};
        for (int32_t i = 0; i < 3; ++i) {
            EntryRef entry = lists->InsertEntry(list, i);
            entries->SetID(entry, 100 + i);
            entries->SetText(entry, labels[i]);
        }
        // Inserting at index 0 after the three entries puts id 99 first and shifts 100, 101 and
        // 102 to indices 1 to 3, so entry 102 reports index 3.
        EntryRef first = lists->InsertEntry(list, 0);
        entries->SetID(first, 99);
        EXPECT_EQ(entries->GetIndex(lists->GetEntry(list, 102)), 3);
        EXPECT_EQ(lists->GetActiveEntry(list), nullptr);
        // Entry 101, now at index 2, becomes the active entry once selected.
        entries->Select(lists->GetEntry(list, 101), 1);
        EXPECT_EQ(entries->GetIndex(lists->GetActiveEntry(list)), 2);
        EXPECT_EQ(lists->GetEntry(list, 555), nullptr);
    });
}

TEST_F(DialogManagerTest, TrackerProcedureSeesTheActionsOfTheTrackedEvent)
{
    host.dialogs.SetSource(std::make_shared<Templates>());
    // Static, like trackerSuite, because the track procedure is a lambda without captures and can
    // reach only statics.
    static std::vector<std::pair<bool, bool>> seen;
    seen.clear();
    static const TrackerSuite1* trackerSuite = nullptr;
    trackerSuite = trackers;
    host.dialogs.SetScript([](ModalSession& session) {
        // The first tracked event carries actions 7 and -2 and the second only -7. The procedure
        // should therefore record (true, true) and then (false, false).
        EXPECT_TRUE(session.Track({7, -2}));
        EXPECT_TRUE(session.Track({-7}));
    });
    RunModal(16000, [&](DialogRef dialog) {
        // The check below expects the mask to equal exactly the bits ORed in, so the starting mask
        // holds no other bits.
        dialogSuite->SetMask(dialog, dialogSuite->GetMask(dialog) | 0x8840880);
        EXPECT_EQ(dialogSuite->GetMask(dialog), 0x8840880);
        dialogSuite->SetTrackProc(dialog, [](DialogRef, TrackerRef tracker) -> HostBool {
            seen.emplace_back(trackerSuite->TestAction(tracker, 7) != 0, trackerSuite->TestAction(tracker, -2) != 0);
            return 0;
        });
    });
    const std::vector<std::pair<bool, bool>> expected = {{true, true}, {false, false}};
    EXPECT_EQ(seen, expected);
    // A null tracker reports no action.
    EXPECT_FALSE(trackers->TestAction(nullptr, 7));
}

// Item and dialog refs kept after Modal returns must be inert. Setting text is ignored, GetID
// answers 0 and GetItem answers null; EndModal is also called on the closed dialog.
TEST_F(DialogManagerTest, HandlesOfAClosedDialogAreIgnored)
{
    host.dialogs.SetSource(std::make_shared<Templates>());
    ItemRef stale = nullptr;
    DialogRef staleDialog = nullptr;
    RunModal(16000, [&](DialogRef dialog) {
        staleDialog = dialog;
        stale = dialogSuite->GetItem(dialog, 3);
    });
    ASSERT_NE(stale, nullptr);
    items->SetText(stale, "after close");
    EXPECT_EQ(items->GetID(stale), 0);
    EXPECT_EQ(dialogSuite->GetItem(staleDialog, 3), nullptr);
    dialogSuite->EndModal(staleDialog, 1, 0);
}

}  // namespace
}  // namespace kestrow::host::testing
