/*
 * Checks the host's handle table, its fault injection and its suite registry as seen through the
 * suites. HandleTracking compares the kinds of problems the table logs, in order, for leaks, bad
 * frees and use after free. FaultInjection makes the Nth call of a named operation fail, or
 * withholds a suite. SuiteRegistryTest acquires and releases suites through the basic suite and
 * checks the counts kept per suite. Failed calls are checked to hand out null or nothing and to
 * leave live handles alone.
 */
#include "HostFixture.h"

#include "model/StatusCodes.h"

namespace kestrow::host::testing {
namespace {

using What = HandleProblem::What;

class HandleTracking : public HostFixture {
protected:
    // Keeps only the kind of each logged problem, in logged order, so tests can compare whole
    // sequences.
    std::vector<What> ProblemKinds() const
    {
        std::vector<What> kinds;
        for (const auto& problem : host.handles.Problems()) kinds.push_back(problem.what);
        return kinds;
    }
};

TEST_F(HandleTracking, AnUnfreedDescriptorIsALeakAndAFreedOneIsNot)
{
    const uint64_t mark = host.handles.Mark();
    ActionDescriptorHandle kept = MakeDescriptor();
    ActionDescriptorHandle freed = MakeDescriptor();
    ASSERT_EQ(descriptors->Free(freed), 0);
    const auto leaks = host.handles.RecordLeaksSince(mark);
    ASSERT_EQ(leaks.size(), 1u);
    // The one leak names the handle that was never freed, matched by its token.
    EXPECT_EQ(leaks[0].token, TokenOf(kept));
    EXPECT_EQ(leaks[0].kind, HandleKind::Descriptor);
}

TEST_F(HandleTracking, BadFreesAreRefusedAndReportedWithoutTouchingMemory)
{
    ActionDescriptorHandle twice = MakeDescriptor();
    ASSERT_EQ(descriptors->Free(twice), 0);
    EXPECT_EQ(descriptors->Free(twice), kHostStatusBadHandle);
    // A made-up token that the table never issued is logged as FreedUnknown.
    EXPECT_EQ(descriptors->Free(HandleOf<ActionDescriptorHandle>(0xDEAD0)), kHostStatusBadHandle);
    ActionReferenceHandle reference = nullptr;
    references->Make(&reference);
    // The reference's token passed to the descriptor Free is refused as FreedWrongKind.
    EXPECT_EQ(descriptors->Free(HandleOf<ActionDescriptorHandle>(TokenOf(reference))), kHostStatusBadHandle);
    EXPECT_TRUE(host.handles.IsLive(TokenOf(reference))) << "a free of the wrong kind must not free it";
    EXPECT_EQ(references->Free(reference), 0);
    // A null handle is logged as FreedUnknown too.
    EXPECT_EQ(references->Free(nullptr), kHostStatusBadHandle);

    // One entry per refused free, in call order: the second free, the made-up token, the wrong
    // kind, then null.
    const std::vector<What> expected = {What::FreedTwice, What::FreedUnknown, What::FreedWrongKind, What::FreedUnknown};
    EXPECT_EQ(ProblemKinds(), expected);
}

TEST_F(HandleTracking, UseOfAFreedDescriptorFailsAndIsReported)
{
    ActionDescriptorHandle d = MakeDescriptor();
    descriptors->Free(d);
    EXPECT_EQ(descriptors->PutFloat(d, FourCC("Top "), 1), kHostStatusBadHandle);
    double value = 3;
    EXPECT_EQ(descriptors->GetFloat(d, FourCC("Top "), &value), kHostStatusBadHandle);
    // The failed get leaves the preset 3 untouched.
    EXPECT_EQ(value, 3);
    const std::vector<What> expected = {What::UsedAfterFree, What::UsedAfterFree};
    EXPECT_EQ(ProblemKinds(), expected);
    // The problem's description names the suite operation that used the freed handle.
    EXPECT_NE(host.handles.Problems()[0].Describe().find("ActionDescriptor.PutFloat"), std::string::npos);
}

class FaultInjection : public HostFixture {};

TEST_F(FaultInjection, OnlyTheNthCallOfTheNamedOperationFails)
{
    // Only the second PutUnitFloat fails, with -25; calls of other operations do not advance this
    // count.
    host.faults.FailNth("ActionDescriptor.PutUnitFloat", 2, -25);
    ActionDescriptorHandle d = MakeDescriptor();
    EXPECT_EQ(descriptors->PutUnitFloat(d, FourCC("Wdth"), FourCC("#Pxl"), 1), 0);
    EXPECT_EQ(descriptors->PutFloat(d, FourCC("Top "), 1), 0) << "another operation does not count";
    EXPECT_EQ(descriptors->PutUnitFloat(d, FourCC("Hght"), FourCC("#Pxl"), 2), -25);
    EXPECT_EQ(descriptors->PutUnitFloat(d, FourCC("Rslt"), FourCC("#Pxl"), 3), 0);
    HostBool has = 1;
    // has starts at 1, so the check below passes only if HasKey writes a false answer.
    descriptors->HasKey(d, FourCC("Hght"), &has);
    EXPECT_FALSE(has) << "a failed call does nothing";
    // All three PutUnitFloat calls are counted, the failed one included.
    EXPECT_EQ(host.faults.CallCount("ActionDescriptor.PutUnitFloat"), 3u);
    descriptors->Free(d);
}

TEST_F(FaultInjection, AFailedMakeHandsOutNothing)
{
    // Adding one to the count so far aims the failure at the very next Make.
    host.faults.FailNth("ActionDescriptor.Make", host.faults.CallCount("ActionDescriptor.Make") + 1, -108);
    ActionDescriptorHandle d = nullptr;
    EXPECT_EQ(descriptors->Make(&d), -108);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(host.handles.LiveCount(), 0u);
}

TEST_F(FaultInjection, AWithheldSuiteCannotBeAcquired)
{
    host.faults.WithholdSuite(kDrawerSuiteName);
    // Preset to non-null so the check below shows that a refused acquire writes null.
    const void* suite = reinterpret_cast<const void*>(0x1);
    EXPECT_EQ(basic->AcquireSuite(kDrawerSuiteName, kDrawerSuiteVersion, &suite), kHostStatusSuiteNotFound);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(basic->AcquireSuite(kNotifierSuiteName, kNotifierSuiteVersion, &suite), 0);
    EXPECT_NE(suite, nullptr);
}

TEST_F(FaultInjection, TheBasicSuiteCanFailToo)
{
    // Counts kept from earlier calls are honoured, so the failure is aimed at the next acquire.
    const unsigned next = host.faults.CallCount("Basic.AcquireSuite") + 1;
    host.faults.FailNth("Basic.AcquireSuite", next, -30);
    const void* suite = nullptr;
    EXPECT_EQ(basic->AcquireSuite(kItemSuiteName, kItemSuiteVersion, &suite), -30);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(basic->AcquireSuite(kItemSuiteName, kItemSuiteVersion, &suite), 0);
}

class SuiteRegistryTest : public HostFixture {};

TEST_F(SuiteRegistryTest, EverySuiteOfTheInterfaceCanBeAcquired)
{
    // Each suite name is paired with the version it is acquired at.
    const std::pair<const char*, int32_t> all[] = {
        {kActionDescriptorSuiteName, 2}, {kActionReferenceSuiteName, 2}, {kActionControlSuiteName, 2},
        {kExtraActionSuiteName, 1},      {kDialogBasicSuiteName, 3},     {kHandleSuiteName, 1},
        {kDialogSuiteName, 5},           {kItemSuiteName, 4},            {kDrawerSuiteName, 3},
        {kNotifierSuiteName, 1},         {kListSuiteName, 1},            {kEntrySuiteName, 2},
        {kTrackerSuiteName, 1},          {kUIHooksSuiteName, 1},
    };
    for (const auto& [name, version] : all) {
        const void* suite = nullptr;
        EXPECT_EQ(basic->AcquireSuite(name, version, &suite), 0) << name;
        EXPECT_NE(suite, nullptr) << name;
        EXPECT_EQ(basic->ReleaseSuite(name, version), 0) << name;
    }
}

TEST_F(SuiteRegistryTest, UnknownNamesAndVersionsAreRefused)
{
    const void* suite = reinterpret_cast<const void*>(0x1);
    EXPECT_EQ(basic->AcquireSuite("No Such Suite", 1, &suite), kHostStatusSuiteNotFound);
    EXPECT_EQ(suite, nullptr);
    suite = reinterpret_cast<const void*>(0x1);
    EXPECT_EQ(basic->AcquireSuite(kDialogSuiteName, 4, &suite), kHostStatusSuiteNotFound);
    EXPECT_EQ(suite, nullptr);
    // A null name is reported as a bad parameter, not as an unknown suite.
    EXPECT_EQ(basic->AcquireSuite(nullptr, 1, &suite), kHostStatusBadParameter);
    EXPECT_EQ(basic->ReleaseSuite("No Such Suite", 1), kHostStatusSuiteNotHeld);
}

TEST_F(SuiteRegistryTest, AcquisitionsAndReleasesAreCountedPerSuite)
{
    // The fixture holds the descriptor, reference, control and UI hooks suites.
    EXPECT_EQ(host.suites.StillHeld().size(), 4u);
    const void* suite = nullptr;
    basic->AcquireSuite(kItemSuiteName, kItemSuiteVersion, &suite);
    basic->AcquireSuite(kItemSuiteName, kItemSuiteVersion, &suite);
    EXPECT_EQ(basic->ReleaseSuite(kItemSuiteName, kItemSuiteVersion), 0);
    // Two acquires and one release leave one held.
    EXPECT_EQ(host.suites.UsageOf(kItemSuiteName, kItemSuiteVersion)->Held(), 1u);
    EXPECT_EQ(basic->ReleaseSuite(kItemSuiteName, kItemSuiteVersion), 0);
    // A release with none held is refused, and the counts below show it is not counted.
    EXPECT_EQ(basic->ReleaseSuite(kItemSuiteName, kItemSuiteVersion), kHostStatusSuiteNotHeld);
    const auto* usage = host.suites.UsageOf(kItemSuiteName, kItemSuiteVersion);
    EXPECT_EQ(usage->acquired, 2u);
    EXPECT_EQ(usage->released, 2u);
    // The item suite is back to none held, so only the fixture's four remain.
    EXPECT_EQ(host.suites.StillHeld().size(), 4u);
}

TEST_F(SuiteRegistryTest, IsEqualComparesTextsAndCopesWithNull)
{
    EXPECT_TRUE(basic->IsEqual("Do It", "Do It"));
    EXPECT_FALSE(basic->IsEqual("Do It", "Do it"));
    EXPECT_FALSE(basic->IsEqual(nullptr, "Do It"));
}

TEST(SuitesOutsideACall, AnswerAFailureInsteadOfCrashing)
{
    // A Host with no call in progress; its basic suite still answers, with a failure and a null
    // output.
    const BasicSuite* basic = Host().Basic();
    const void* suite = nullptr;
    EXPECT_NE(basic->AcquireSuite(kDialogSuiteName, kDialogSuiteVersion, &suite), 0);
    EXPECT_EQ(suite, nullptr);
}

}  // namespace
}  // namespace kestrow::host::testing
