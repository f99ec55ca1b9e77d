// What the validator tells its observer while it runs, and the names of host
// operations it accepts from outside.
#include "runtime/HostOperations.h"
#include "validate/CaseRunner.h"
#include "validate/Validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kestrow::validate {
namespace {

TEST(ValidatorProgress, EveryStageAndEveryCaseReachesTheObserverInOrder)
{
    ValidateOptions options;
    options.modulePath = KESTROW_PLUGIN_MODULE;
    // In-process and without the sweep, the run is expected to have five stages: loading, the two
    // listed scenarios and the two kinds of random session.
    options.isolate = false;
    options.sweep = false;
    options.runs = 2;
    options.scenarios = {"about", "relative-px"};
    std::vector<Progress> heard;
    const Summary summary = Validate(options, [&](const Progress& progress) { heard.push_back(progress); });

    ASSERT_FALSE(heard.empty()) << "the observer was never called";
    std::vector<std::string> stages;
    for (const Progress& p : heard) {
        // A stage name is recorded once per stretch of consecutive reports, so stageNumber equal
        // to the count so far means stages are numbered from 1, come in order and are never
        // returned to.
        if (stages.empty() || stages.back() != p.stage) stages.push_back(p.stage);
        EXPECT_EQ(p.stages, 5u) << "loading, two scenarios and the two kinds of random session";
        EXPECT_EQ(p.stageNumber, stages.size()) << p.stage;
    }
    const std::vector<std::string> expected = {"loading the module", "scenario about", "scenario relative-px", "random descriptor sessions",
                                               "random dialog sessions"};
    EXPECT_EQ(stages, expected);
    // The last report carries the final totals, which must equal the summary's case and finding
    // counts.
    EXPECT_EQ(heard.back().cases, summary.cases) << "every case is heard of";
    EXPECT_EQ(heard.back().violations, summary.findings.size());
}

TEST(HostOperationNames, EveryOperationTheScenariosReachIsListed)
{
    // One opened module serves every RunCase below, scenarios and random cases alike.
    const ModuleUnderTest module = ModuleUnderTest::Open(KESTROW_PLUGIN_MODULE);
    const std::vector<std::string>& listed = host::HostOperations();
    std::set<std::string> reached;
    for (const Scenario& scenario : Scenarios()) {
        const CaseResult result = RunCase(CaseId::ForScenario(scenario.name), module);
        reached.insert(result.operations.begin(), result.operations.end());
    }
    // Ten random cases, five of each kind with indexes 0 to 4, add operations the scenarios alone
    // may not reach.
    for (unsigned i = 0; i < 5; ++i) {
        for (const auto kind : {CaseId::Kind::RandomDescriptors, CaseId::Kind::RandomDialog}) {
            const CaseResult result = RunCase(CaseId::Random(kind, 7, i), module);
            reached.insert(result.operations.begin(), result.operations.end());
        }
    }
    EXPECT_GT(reached.size(), 40u) << "the scenarios reach most of the editor's operations";
    // Every reached operation must appear in HostOperations; the list itself must hold no name
    // twice, which the set's size shows, since a set drops duplicates.
    for (const std::string& operation : reached)
        EXPECT_NE(std::find(listed.begin(), listed.end(), operation), listed.end()) << operation << " is not listed";
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size()) << "each name once";
}

}  // namespace
}  // namespace kestrow::validate
