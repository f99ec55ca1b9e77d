// kestrow validate: checks a build of the module the way a careful editor
// vendor would before shipping it, and prints what ran and every violation
// with a line that runs its case again.
#include "Commands.h"
#include "Escaping.h"
#include "NearestName.h"
#include "ReportText.h"
#include "RunSupport.h"
#include "ValidateProgress.h"
#include "ValidateReport.h"

#include "runtime/HostOperations.h"
#include "validate/CaseRunner.h"
#include "validate/FaultSweep.h"
#include "validate/Validator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>

namespace kestrow::cli {
namespace {

// More random sessions than this would run for days.
constexpr uint64_t kMaxRuns = 100000;
// The upper bound for --timeout, in seconds; the help text says "1 to 3600" to match.
constexpr uint64_t kMaxTimeout = 3600;

// Numbers are kept as strings so that ReadCount can reject them with its own message. An empty
// caseId means a full validation run.
struct ValidateArguments {
    std::string module;
    std::string seed = "1";
    std::string runs = "500";
    bool json = false;
    bool noSweep = false;
    bool quick = false;
    bool list = false;
    std::string timeout = "30";
    std::string caseId;
    std::vector<std::string> scenarios;
};

// A whole decimal number from `min` to `max`: no sign, no other base.
uint64_t ReadCount(const char* option, const std::string& text, uint64_t min, uint64_t max)
{
    // from_chars reads only plain decimal digits and stops at anything else. For example, "1e3"
    // stops at 'e', and the end check refuses it. A value too large for uint64_t sets error. The
    // range check comes last.
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(std::string(option) + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + Echo(text));
    return value;
}

std::vector<std::string> ScenarioNames()
{
    std::vector<std::string> names;
    for (const validate::Scenario& scenario : validate::Scenarios()) names.push_back(scenario.name);
    return names;
}

// Why no scenario of that name can run, with the names that can; empty when it can.
std::string UnknownScenario(const std::string& name)
{
    // An empty result means the name is known; otherwise the message offers the nearest name and
    // lists every scenario.
    if (validate::FindScenario(name)) return "";
    const std::vector<std::string> names = ScenarioNames();
    return "no scenario is named " + Echo(name) + DidYouMean(name, names) + " (scenarios: " + NameList(names) + ")";
}

// Why a fault names no operation or suite of the editor's; empty when it names one.
std::string UnknownFaultTarget(const validate::Fault& fault)
{
    // A suite fault must name one of the suites in OfferedSuites().
    if (fault.kind == validate::Fault::Kind::WithholdSuite) {
        const std::vector<std::string> suites = validate::OfferedSuites();
        if (std::find(suites.begin(), suites.end(), fault.suite) != suites.end()) return "";
        return "the editor offers no suite named " + Echo(fault.suite) + DidYouMean(fault.suite, suites) +
               " (suites: " + NameList(suites) + ")";
    }
    // Only FailCall names an operation; every other kind has nothing to check.
    if (fault.kind != validate::Fault::Kind::FailCall) return "";
    const std::vector<std::string>& operations = host::HostOperations();
    if (std::find(operations.begin(), operations.end(), fault.operation) != operations.end()) return "";
    // The suite is the text before the first dot, or the whole name when there is none. For
    // example, "ActionControl.Pley" gives "ActionControl", and suggestions come only from
    // operations that start with "ActionControl.".
    const std::string suite = fault.operation.substr(0, fault.operation.find('.'));
    std::vector<std::string> ofSuite;
    for (const std::string& operation : operations)
        if (operation.compare(0, suite.size() + 1, suite + ".") == 0) ofSuite.push_back(operation);
    // When no operation has that prefix, it is the suite name that is unknown, so suites are
    // suggested instead.
    if (ofSuite.empty()) {
        const std::vector<std::string> suites = host::HostOperationSuites();
        return "no suite of operations is named " + Echo(suite) + DidYouMean(suite, suites) + " (expected " +
               NameList(suites) + ", as in ActionControl.Play)";
    }
    return "no operation is named " + Echo(fault.operation) + DidYouMean(fault.operation, ofSuite) + " (" + suite +
           " has " + NameList(ofSuite) + ")";
}

// The text form pads every name to the longest one plus two, so the summaries line up.
void ListScenarios(bool json)
{
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const validate::Scenario& s : validate::Scenarios())
            list.push_back({{"name", s.name}, {"summary", s.summary}, {"usesDialogs", s.usesDialogs}});
        std::cout << list.dump(2) << "\n";
        return;
    }
    size_t width = 0;
    for (const validate::Scenario& s : validate::Scenarios()) width = std::max(width, s.name.size());
    for (const validate::Scenario& s : validate::Scenarios())
        std::cout << std::left << std::setw(static_cast<int>(width + 2)) << s.name << s.summary << "\n";
}

// One case in this process, with the report of each of its runs.
int RunOneCase(const ValidateArguments& arguments, const std::string& module, int timeoutSeconds)
{
    // A scenario case is checked for a known scenario and fault target before anything loads, so a
    // typo is reported as a usage error.
    std::string error;
    const auto id = validate::ParseCaseId(arguments.caseId, error);
    if (!id) throw UsageError("bad --case " + Echo(arguments.caseId) + ": " + error);
    if (id->kind == validate::CaseId::Kind::Scenario) {
        std::string unknown = UnknownScenario(id->scenario);
        if (unknown.empty()) unknown = UnknownFaultTarget(id->fault);
        if (!unknown.empty()) throw UsageError("bad --case " + Echo(arguments.caseId) + ": " + unknown);
    }
    // The case runs in this process for its transcript, once the module has
    // shown in a worker process that loading it does not kill the editor.
    validate::CaseResult result = validate::ProbeLoad(module, timeoutSeconds);
    if (!arguments.json) PrintModuleLine(module, std::cout);
    if (result.violations.empty())
        result = validate::RunCase(*id, validate::ModuleUnderTest::Open(module),
                                   [&](const validate::Step& step, const host::RunReport& report) {
                                       if (arguments.json) return;
                                       PrintStep(step, std::cout);
                                       PrintReport(report, std::cout);
                                   });
    if (arguments.json) std::cout << CaseResultToJson(*id, result, module).dump() << "\n";
    else PrintCaseResult(*id, result, std::cout);
    // Exit status 1 means the case produced at least one violation.
    return result.violations.empty() ? 0 : 1;
}

int RunValidate(const ValidateArguments& arguments)
{
    if (arguments.list) {
        ListScenarios(arguments.json);
        return 0;
    }
    validate::ValidateOptions options;
    // The seed may be any uint64_t. The runs and timeout are bounded first, so the narrowing casts
    // cannot overflow.
    options.seed = ReadCount("--seed", arguments.seed, 0, std::numeric_limits<uint64_t>::max());
    options.runs = static_cast<unsigned>(ReadCount("--runs", arguments.runs, 0, kMaxRuns));
    options.timeoutSeconds = static_cast<int>(ReadCount("--timeout", arguments.timeout, 1, kMaxTimeout));
    // Scenario names are checked before the module path, so a bad name fails without touching the
    // module.
    for (const auto& name : arguments.scenarios) {
        const std::string unknown = UnknownScenario(name);
        if (!unknown.empty()) throw UsageError("--scenario: " + unknown);
    }

    // Checked as a file here; only worker processes load it.
    const std::string module = CheckedModulePath(arguments.module);
    // With --case, the sweep, quick and scenario settings are not used.
    if (!arguments.caseId.empty()) return RunOneCase(arguments, module, options.timeoutSeconds);

    options.modulePath = module;
    options.sweep = !arguments.noSweep;
    options.quick = arguments.quick;
    options.scenarios = arguments.scenarios;
    validate::Summary summary;
    {
        ValidateProgress progress(stderr);
        summary = validate::Validate(options, progress.Observer());
    }
    if (arguments.json) std::cout << SummaryToJson(summary, options).dump() << "\n";
    else PrintSummary(summary, options, std::cout);
    // Exit status 1 means at least one finding.
    return summary.findings.empty() ? 0 : 1;
}

}  // namespace

// The arguments live in a shared_ptr so the option bindings and the callback outlive this
// function.
void AddValidateCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<ValidateArguments>();
    AddModuleOption(command, arguments->module, "check");
    command.add_option("--seed", arguments->seed, "Seed of the random descriptors and dialog sessions")
        ->type_name("N")
        ->capture_default_str();
    command.add_option("--runs", arguments->runs, "Random descriptor sessions, and as many random dialog sessions (0 to 100000)")
        ->type_name("N")
        ->capture_default_str();
    command.add_flag("--json", arguments->json, "Print the summary as JSON");
    command.add_flag("--no-sweep", arguments->noSweep, "Run each scenario once, without the fault sweep");
    // Each host call is failed with one status instead of three, which shortens the fault sweep.
    command.add_flag("--quick", arguments->quick, "Fail each host call with one status instead of three");
    command.add_option("--timeout", arguments->timeout, "Seconds a case may take before it counts as a hang (1 to 3600)")
        ->type_name("SECONDS")
        ->capture_default_str();
    command.add_option("--scenario", arguments->scenarios, "Only this scenario (repeatable); the random sessions still run");
    command.add_option("--case", arguments->caseId, "Run one case again, as a violation's reproduce line names it");
    command.add_flag("--list", arguments->list, "List the scenarios with what each does, and run nothing");
    command.callback([arguments, &exitStatus] { exitStatus = RunValidate(*arguments); });
}

}  // namespace kestrow::cli
