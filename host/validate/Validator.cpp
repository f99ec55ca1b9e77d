/*
 * Drives a whole validation. It first loads the module once through a case executor, and only if
 * that passes runs each chosen fixed scenario, with or without its fault sweep, then the random
 * descriptor sessions and the random dialog sessions. Run owns the executor, which options.isolate
 * makes a worker-process or in-process one. Run folds each case's result into a Summary and a
 * Progress through Record, and reports to the observer at every stage start and case end. Dialogs
 * count as available until an About probe after a good load shows otherwise; when they are
 * unavailable, dialog scenarios and dialog sessions are skipped.
 */
#include "validate/Validator.h"

#include "validate/CaseExecutor.h"
#include "validate/FaultSweep.h"

#include <algorithm>
#include <chrono>

namespace kestrow::validate {
namespace {

// Holds options and observer by reference, so it must not outlive Validate's arguments; Validate
// keeps it a temporary.
class Run {
public:
    Run(const ValidateOptions& options, const ProgressObserver& progress)
        : options_(options), observer_(progress),
          executor_(options.isolate ? MakeIsolatedExecutor(options.modulePath, options.timeoutSeconds)
                                    : MakeInProcessExecutor(options.modulePath))
    {
    }

    Summary Go()
    {
        const auto start = std::chrono::steady_clock::now();
        // Until the module shows otherwise its dialogs count as available, so
        // that the number of stages shown from the start holds in the end.
        summary_.dialogsAvailable = true;
        progress_.stages = StageCount();
        Begin("loading the module");
        if (Loads()) RunAll();
        else summary_.dialogsAvailable = false;
        summary_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return std::move(summary_);
    }

private:
    // A module that cannot be loaded, or dies loading, would fail every case
    // the same way: it is reported once and nothing else runs.
    bool Loads()
    {
        const CaseId id = CaseId::ForScenario(kLoadScenario);
        CaseResult result = executor_->Execute(id);
        for (Violation& violation : result.violations)
            if (violation.cause.empty()) violation.cause = "the editor was loading the module; nothing else ran";
        ++summary_.scenarios;
        Record(id, result);
        // Any violation, not only a crash, counts as a failed load and stops the validation.
        return result.violations.empty();
    }

    void RunAll()
    {
        // Once dialogs are known the stage count is computed again, dropping dialog scenarios and
        // the dialog-session stage if they cannot be built.
        summary_.dialogsAvailable = DialogsAvailable();
        progress_.stages = StageCount();
        const CaseSink sink = [this](const CaseId& id, const CaseResult& result) { Record(id, result); };
        for (const Scenario& scenario : Scenarios()) {
            if (scenario.name == kLoadScenario || !Chosen(scenario)) continue;
            if (scenario.usesDialogs && !summary_.dialogsAvailable) {
                ++summary_.scenariosSkipped;
                continue;
            }
            Begin("scenario " + scenario.name);
            ++summary_.scenarios;
            // In quick mode each call is failed with one sweep status, otherwise with every status
            // SweepStatuses returns.
            if (options_.sweep) SweepScenario(scenario, *executor_, sink, options_.quick ? 1 : SweepStatuses().size());
            else sink(CaseId::ForScenario(scenario.name), executor_->Execute(CaseId::ForScenario(scenario.name)));
        }
        Begin("random descriptor sessions");
        for (unsigned i = 0; i < options_.runs; ++i) {
            // Each session is identified by its kind, the seed and its index i.
            const CaseId id = CaseId::Random(CaseId::Kind::RandomDescriptors, options_.seed, i);
            Record(id, executor_->Execute(id));
            ++summary_.descriptorSessions;
        }
        if (summary_.dialogsAvailable) {
            Begin("random dialog sessions");
            for (unsigned i = 0; i < options_.runs; ++i) {
                const CaseId id = CaseId::Random(CaseId::Kind::RandomDialog, options_.seed, i);
                Record(id, executor_->Execute(id));
                ++summary_.dialogSessions;
            }
        }
    }

    // An empty list of scenario names chooses every scenario.
    bool Chosen(const Scenario& scenario) const
    {
        const auto& only = options_.scenarios;
        return only.empty() || std::find(only.begin(), only.end(), scenario.name) != only.end();
    }

    unsigned StageCount() const
    {
        // Loading the module, the chosen scenarios, then the random sessions.
        unsigned stages = 2 + (summary_.dialogsAvailable ? 1 : 0);
        for (const Scenario& scenario : Scenarios())
            if (scenario.name != kLoadScenario && Chosen(scenario) && (!scenario.usesDialogs || summary_.dialogsAvailable)) ++stages;
        return stages;
    }

    void Begin(const std::string& stage)
    {
        progress_.stage = stage;
        ++progress_.stageNumber;
        Tell();
    }

    void Tell()
    {
        if (observer_) observer_(progress_);
    }

    // Whether the editor builds the module's dialogs from its resources: the
    // About box of a plain "About" call tells.
    bool DialogsAvailable() { return executor_->Execute(CaseId::ForScenario("about")).dialogsBuilt > 0; }

    void Record(const CaseId& id, const CaseResult& result)
    {
        ++summary_.cases;
        summary_.runs += result.runs;
        summary_.dialogSteps += result.dialogSteps;
        if (id.kind == CaseId::Kind::RandomDescriptors) summary_.randomDescriptors += result.descriptors;
        if (id.kind == CaseId::Kind::RandomDialog) summary_.randomDialogSteps += result.dialogSteps;
        // Faults count only for scenario cases whose injected fault was actually reached.
        if (id.kind == CaseId::Kind::Scenario && result.faultFired) {
            if (id.fault.kind == Fault::Kind::FailCall) ++summary_.faultsInjected;
            if (id.fault.kind == Fault::Kind::WithholdSuite) ++summary_.suitesWithheld;
        }
        // Each violation is copied so its cause can be filled in without changing the executor's
        // result.
        for (Violation violation : result.violations) {
            // A worker that died cannot say what the host was doing; the case can.
            if (violation.cause.empty() && (violation.check == "crash" || violation.check == "hang"))
                violation.cause = DescribeFault(id.fault);
            summary_.findings.push_back(Finding{id, std::move(violation)});
        }
        ++progress_.cases;
        // The violation count shown is the total number of findings so far, across all cases.
        progress_.violations = static_cast<unsigned>(summary_.findings.size());
        Tell();
    }

    const ValidateOptions& options_;
    const ProgressObserver& observer_;
    Progress progress_;
    std::unique_ptr<CaseExecutor> executor_;
    Summary summary_;
};

}  // namespace

Summary Validate(const ValidateOptions& options, const ProgressObserver& progress)
{
    return Run(options, progress).Go();
}

// Always runs in a worker process, whatever the options say, so a module that dies while loading
// takes only the worker with it.
CaseResult ProbeLoad(const std::string& modulePath, int timeoutSeconds)
{
    return MakeIsolatedExecutor(modulePath, timeoutSeconds)->Execute(CaseId::ForScenario(kLoadScenario));
}

}  // namespace kestrow::validate
