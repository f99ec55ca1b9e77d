// The validator finds real faults: each variant of the plug-in carries one
// deliberate fault, and the validation of the scenarios that reach it must
// report it, while the same validation of the plug-in itself does not.
#include "CommandRunner.h"
#include "validate/CaseExecutor.h"
#include "validate/Validator.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace kestrow::validate {
namespace {

struct BrokenModule {
    const char* path;
    std::vector<std::string> scenarios;
    const char* check;
    const char* message;  // part of the violation's message, or alternatives separated by |
};

const BrokenModule kBroken[] = {
    {KESTROW_BROKEN_KEEPS_SUITES, {"absolute-px"}, "suites", "left acquired"},
    {KESTROW_BROKEN_SKIPS_FREE, {"relative-mm"}, "handles", "descriptor made by the module and never freed"},
    {KESTROW_BROKEN_FREES_HOST_DESCRIPTOR, {"absolute-px"}, "handles", "freed the host's own descriptor"},
    {KESTROW_BROKEN_CRASHES_AFTER_FAILED_GET, {"relative-px"}, "crash", "the editor died inside the module"},
    {KESTROW_BROKEN_IGNORES_RIGHT_MARGIN, {"dialog-ok-relative"}, "dialog", "the new width shows"},
    {KESTROW_BROKEN_CENTIMETRE_FACTOR, {"absolute-cm"}, "playback", "expected"},
    {KESTROW_BROKEN_WITHOUT_RESOURCES, {"about"}, "dialogs", "which its resources do not hold"},
    {KESTROW_BROKEN_CENTIMETRE_FACTOR, {"dialog-units-cm"}, "dialog", "OK made the document"},
    {KESTROW_BROKEN_SUCCEEDS_AFTER_REFUSED_EVENT, {"relative-refused"}, "result", "returned 0 where -1703"},
    {KESTROW_BROKEN_SUCCEEDS_AFTER_REFUSED_EVENT, {"absolute-refused"}, "playback", "although the editor refused"},
    {KESTROW_BROKEN_SUCCEEDS_AFTER_REFUSED_EVENT, {"dialog-ok-refused"}, "result", "returned 0 where -1703"},
    {KESTROW_BROKEN_HIDES_FAILURE_FROM_HISTORY, {"relative-refused"}, "document", "yet left the document 1000 x 520"},
    {KESTROW_BROKEN_HIDES_FAILURE_FROM_HISTORY, {"relative-refused"}, "history", "returned -1703 added a history state"},
};

size_t Matching(const Summary& summary, const BrokenModule& broken)
{
    size_t count = 0;
    for (const auto& finding : summary.findings)
        if (finding.violation.check == broken.check && finding.violation.message.find(broken.message) != std::string::npos)
            ++count;
    return count;
}

// Under Wine each case takes tens of milliseconds: there the sweep fails
// each call with one status, not three.
#ifdef _WIN32
constexpr bool kQuickSweep = true;
#else
constexpr bool kQuickSweep = false;
#endif

Summary Validate(const std::string& module, const std::vector<std::string>& scenarios)
{
    ValidateOptions options;
    options.modulePath = module;
    options.scenarios = scenarios;
    options.runs = 0;
    options.timeoutSeconds = 20;
    options.quick = kQuickSweep;
    return validate::Validate(options);
}

TEST(BrokenModules, EachDeliberateFaultIsReported)
{
    for (const BrokenModule& broken : kBroken) {
        const Summary found = Validate(broken.path, broken.scenarios);
        EXPECT_GT(Matching(found, broken), 0u) << broken.path << ": no [" << broken.check << "] " << broken.message;
        const Summary plugin = Validate(KESTROW_PLUGIN_MODULE, broken.scenarios);
        EXPECT_EQ(Matching(plugin, broken), 0u) << "the plug-in itself: [" << broken.check << "] " << broken.message;
    }
}

#ifdef _WIN32
// An exception ends the worker, named by its code: an access violation here,
// which Wine under an emulator may report as another exception.
const char* const kNullRead = "(exception 0xC";
#else
// A plain build dies of SIGSEGV; a sanitizer build reports SEGV, or the null
// load itself when the undefined-behaviour check sees it first.
const char* const kNullRead = "SEGV|load of null pointer";
#endif

// Whether `text` holds one of the '|'-separated alternatives.
bool MentionsOneOf(const std::string& text, const std::string& alternatives)
{
    size_t start = 0;
    for (;;) {
        const size_t bar = alternatives.find('|', start);
        if (text.find(alternatives.substr(start, bar - start)) != std::string::npos) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

// A module that dies in a case is reported as crashing; one that never
// returns is stopped after the timeout and reported as hanging. Either way
// the validation goes on: the next cases run in a fresh worker.
TEST(BrokenModules, ACrashOrAHangIsReportedAndTheValidationGoesOn)
{
    struct Stopped {
        const char* module;
        CaseId id;
        const char* check;
        const char* message;  // part of the violation's message, or alternatives separated by |
    };
    const Stopped cases[] = {
        {KESTROW_BROKEN_CRASHES_AFTER_FAILED_GET,
         CaseId::ForScenario("relative-px", Fault::FailCall("ActionControl.Get", 1, -1)), "crash", kNullRead},
        {KESTROW_BROKEN_HANGS_AFTER_REFUSED_PLAY,
         CaseId::ForScenario("relative-px", Fault::FailCall("ActionControl.Play", 2, -1)), "hang",
         "did not return within 1 seconds"},
    };
    for (const Stopped& c : cases) {
        const auto executor = MakeIsolatedExecutor(c.module, 1);
        const CaseResult stopped = executor->Execute(c.id);
        ASSERT_EQ(stopped.violations.size(), 1u) << c.module;
        EXPECT_EQ(stopped.violations.front().check, c.check) << c.module;
        EXPECT_TRUE(MentionsOneOf(stopped.violations.front().message, c.message))
            << c.module << ": " << stopped.violations.front().message;
        EXPECT_TRUE(stopped.faultFired) << c.module;
        for (int again = 0; again < 2; ++again) {
            const CaseResult next = executor->Execute(CaseId::ForScenario("relative-px"));
            EXPECT_TRUE(next.violations.empty()) << c.module << ": " << next.violations.front().message;
            EXPECT_EQ(next.runs, 1u) << c.module;
        }
    }
}

using test::Quote;

// Runs a command line of kestrow's; its output and errors as one text.
struct Outcome {
    int exit = -1;
    std::string out;
};

Outcome RunCommand(const std::string& arguments)
{
    const test::Outcome run = test::RunLine(test::Invocation(KESTROW_COMMAND) + arguments, test::TempPath("kestrow"), "");
    return Outcome{run.exit, run.out + run.err};
}

// A finding's reproduce line, run as printed, shows the same violation again;
// the plug-in itself passes the same validation.
TEST(BrokenModules, ReproduceLinesRunTheCaseAgain)
{
    const std::string common = " validate --scenario absolute-px --no-sweep --runs 0";
    const Outcome broken = RunCommand(common + " --module " + Quote(KESTROW_BROKEN_FREES_HOST_DESCRIPTOR));
    EXPECT_EQ(broken.exit, 1) << broken.out;
    EXPECT_NE(broken.out.find("violation [handles] freed the host's own descriptor"), std::string::npos) << broken.out;
    std::smatch line;
    ASSERT_TRUE(std::regex_search(broken.out, line, std::regex("reproduce: kestrow (validate [^\n]*)"))) << broken.out;
    const Outcome again = RunCommand(" " + line[1].str());
    EXPECT_EQ(again.exit, 1) << again.out;
    EXPECT_NE(again.out.find("violation [handles] freed the host's own descriptor"), std::string::npos) << again.out;

    const Outcome plugin = RunCommand(common + " --module " + Quote(KESTROW_PLUGIN_MODULE));
    EXPECT_EQ(plugin.exit, 0) << plugin.out;
    EXPECT_NE(plugin.out.find("violations       0"), std::string::npos) << plugin.out;
}

// A module whose initialisers crash is reported once, as a crash of the load
// scenario, and nothing else runs; neither the validation nor a run of one
// of its cases dies with it. (A sanitizer reports the signal as a SEGV.)
TEST(BrokenModules, AModuleThatCrashesWhileLoadingIsOneViolation)
{
#ifdef _WIN32
    // The C runtime ends a process that raises SIGSEGV with exit status 3.
    const char* const died = "the editor died inside the module";
#else
    const char* const died = "SEGV";
#endif
    const Summary found = Validate(KESTROW_BROKEN_CRASHES_WHILE_LOADING, {});
    ASSERT_EQ(found.findings.size(), 1u);
    EXPECT_EQ(FormatCaseId(found.findings[0].id), "load");
    EXPECT_EQ(found.findings[0].violation.check, "crash");
    EXPECT_NE(found.findings[0].violation.message.find(died), std::string::npos)
        << found.findings[0].violation.message;
    EXPECT_EQ(found.cases, 1u);
    const Summary plugin = Validate(KESTROW_PLUGIN_MODULE, {"absolute-px"});
    EXPECT_TRUE(plugin.findings.empty());
    EXPECT_GT(plugin.cases, 1u);

    const std::string module = " --module " + Quote(KESTROW_BROKEN_CRASHES_WHILE_LOADING);
    for (const char* arguments : {" validate --runs 2", " validate --case absolute-px", " validate --json --case load"}) {
        const Outcome run = RunCommand(arguments + module);
        EXPECT_EQ(run.exit, 1) << arguments << "\n" << run.out;
        EXPECT_NE(run.out.find("crash"), std::string::npos) << arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(died), std::string::npos) << arguments << "\n" << run.out;
    }
    const Outcome summary = RunCommand(" validate --runs 2" + module);
    EXPECT_NE(summary.out.find("violations       1\n"), std::string::npos) << summary.out;
    EXPECT_NE(summary.out.find("--case " + Quote("load")), std::string::npos) << summary.out;
}

}  // namespace
}  // namespace kestrow::validate
