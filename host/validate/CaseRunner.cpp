/*
 * Runs one validation case against a module: it builds the case's scenario, loads the module into
 * a fresh editor, arms the case's fault and then plays each step, opening documents or reloading
 * the module as the step asks. For each run step, ExpectationFor derives the statuses the run may
 * return from the fault and from whether it fired in this run, an earlier run or not at all.
 * ExpectRefusal then lets an event the editor refused override that. CheckRun, the dialog driver,
 * CheckOutcome and the playback model each add violations to the one CaseResult. A CaseRun owns
 * the editor, the model and that result, and Run moves the result out, so each CaseRun serves a
 * single run.
 */
#include "validate/CaseRunner.h"

#include "dialog/ModuleDialogSource.h"
#include "session/Editor.h"
#include "validate/DialogDriver.h"
#include "validate/PlaybackModel.h"
#include "validate/RandomDialog.h"
#include "validate/RandomInput.h"
#include "validate/RunChecks.h"

#include <algorithm>
#include <stdexcept>

namespace kestrow::validate {
namespace {

std::optional<host::DocumentState> DocumentStateOf(const host::Document* document)
{
    // With no target document there is no state. Later this skips the OK-outcome check and makes
    // the playback model forget its values.
    if (!document) return std::nullopt;
    return host::DocumentState{document->Id(), document->Width(), document->Height(), document->Resolution(),
                               document->ImageX(), document->ImageY()};
}

Expectation Expect(std::vector<PlugStatus> results, std::string why, bool nothingHappens = false)
{
    Expectation expectation;
    expectation.results = std::move(results);
    expectation.why = std::move(why);
    expectation.nothingHappens = nothingHappens;
    return expectation;
}

// What a run may return, by the module's documented failure handling.
Expectation ExpectationFor(const Step& step, const Fault& fault, bool firedNow, unsigned callInStep, bool firedBefore)
{
    const host::RunRequest& request = step.request;
    // Success is always documented, and a run that shows a dialog may also end cancelled. clean is
    // taken before 'Parm' is appended, so a run untouched by any fault never accepts 'Parm' unless
    // the step expects it.
    std::vector<PlugStatus> documented = {0};
    if (ShowsDialog(request)) documented.push_back(kPlugStatusCancelled);
    const std::vector<PlugStatus> clean = step.expected ? std::vector<PlugStatus>{*step.expected} : documented;
    // A host failure may spoil what the module holds (a failed item lookup
    // leaves an anchor outside the grid); a recording it then cannot make,
    // a size without its anchor, fails the run with 'Parm'.
    if (IsDoIt(request)) documented.push_back(kPlugStatusParameterMissing);

    // A missing basic suite or a withheld suite ends the run with 'suite missing' before anything
    // else, whether or not a call fault is pending.
    if (!request.passBasicSuite) return Expect({kPlugStatusSuiteMissing}, "the message carries no basic suite", true);
    if (fault.kind == Fault::Kind::WithholdSuite) return Expect({kPlugStatusSuiteMissing}, DescribeFault(fault), true);
    // A fault that fired in an earlier run may have spoilt what the module holds, so any
    // documented status is accepted. With no fault fired at all, only clean results are accepted,
    // with no reason given.
    if (!firedNow) return firedBefore ? Expect(documented, DescribeFault(fault) + " in an earlier run") : Expect(clean, "");

    const std::string why = DescribeFault(fault);
    const std::string& op = fault.operation;
    if (op == "Basic.AcquireSuite") return Expect({kPlugStatusSuiteMissing}, why, true);
    // A refused release does not change the run's result; the expectation only notes that the
    // release was refused.
    if (op == "Basic.ReleaseSuite") {
        Expectation refused = Expect(clean, why);
        refused.releaseRefused = true;
        return refused;
    }
    if (op == "ActionDescriptor.Free" || op == "ActionReference.Free") {
        // Notes which kind of handle the host refused to free, so the checks can tell a handle the
        // module could not free from one it leaked.
        Expectation refused = Expect(documented, why);
        refused.freeRefused = op == "ActionDescriptor.Free" ? host::HandleKind::Descriptor : host::HandleKind::Reference;
        return refused;
    }
    if (op == "Basic.IsEqual") {
        // A failed equality test may also be reported as success, on top of the clean results.
        std::vector<PlugStatus> results = clean;
        results.push_back(0);
        return Expect(results, why);
    }
    // The entry point's own calls before the command starts: their failure
    // is its result, and nothing else happens.
    const bool startsCommand = op == "UIHooks.GetPluginName" || op == "ActionControl.SuspendHistory" ||
                               ((op == "ActionReference.Make" || op == "ActionReference.PutEnumerated") && callInStep == 1);
    if (IsDoIt(request) && startsCommand) return Expect({PlugStatus(fault.status)}, why, true);
    // The command's own calls, building and playing its events and handing
    // back its recording: their failure fails the command with that status.
    const bool commandStep = op == "ActionDescriptor.Make" || op == "ActionDescriptor.PutUnitFloat" ||
                             op == "ActionDescriptor.PutEnumerated" || op == "ActionDescriptor.PutFloat" ||
                             op == "ActionControl.Play";
    // Unlike the calls that start the command, these may leave side effects, so nothingHappens
    // stays false.
    if (IsDoIt(request) && commandStep) return Expect({PlugStatus(fault.status)}, why);
    return Expect(documented, why);
}

// A canvas event the editor refused fails the command with the editor's
// status, whatever else the run would have returned.
void ExpectRefusal(const host::RunReport& report, Expectation& expectation)
{
    // A run that is expected to do nothing keeps its expectation even if events report a status.
    if (expectation.nothingHappens) return;
    // Only the first refused event counts. Its status replaces every accepted result, and the
    // refusal is appended to any fault reason.
    for (size_t i = 0; i < report.events.size(); ++i) {
        const host::PlayedEvent& event = report.events[i];
        if (event.status == 0) continue;
        expectation.results = {event.status};
        const std::string refusal = "the editor refused event " + std::to_string(i + 1);
        expectation.why = expectation.why.empty() ? refusal : expectation.why + "; " + refusal;
        return;
    }
}

class CaseRun {
public:
    CaseRun(const CaseId& id, const ModuleUnderTest& module, const RunObserver& observer)
        : id_(id), module_(module), observer_(observer)
    {
    }

    CaseResult Run()
    {
        // An unknown scenario name throws from here, and nothing in this class catches it.
        const Scenario scenario = ScenarioFor(id_);
        // A load failure leaves a result holding only the load violation and no runs.
        if (!Load()) return std::move(result_);
        Arm();
        // The fault is armed before this first document opens, so calls made while it opens are
        // counted too.
        editor_.OpenDocument(scenario.document.width, scenario.document.height, scenario.document.resolution);
        for (const Step& step : scenario.steps) {
            switch (step.kind) {
            case Step::Kind::OpenDocument:
                editor_.OpenDocument(step.document.width, step.document.height, step.document.resolution);
                break;
            case Step::Kind::Reload:
                // Both the module and the playback model start over. The modifier goes back to
                // false, the value it starts with.
                editor_.UnloadModule();
                if (!Load()) return std::move(result_);
                model_.Load();
                modifierHeld_ = false;
                break;
            case Step::Kind::Run:
                RunStep(step);
                break;
            }
        }
        // Every operation the fault injector counted is listed, whether or not it was the faulted
        // one.
        for (const auto& [operation, count] : editor_.faults().CallCounts()) result_.operations.push_back(operation);
        result_.faultFired = FaultFired();
        return std::move(result_);
    }

private:
    bool Load()
    {
        std::string error;
        if (editor_.LoadModule(module_.path, module_.dialogs, error)) return true;
        result_.violations.push_back(Violation{"load", "the module cannot be loaded: " + error, {}});
        return false;
    }

    void Arm()
    {
        const Fault& fault = id_.fault;
        if (fault.kind == Fault::Kind::FailCall) editor_.faults().FailNth(fault.operation, fault.n, fault.status);
        if (fault.kind == Fault::Kind::WithholdSuite) editor_.faults().WithholdSuite(fault.suite);
    }

    unsigned Calls()
    {
        // Only the faulted operation is counted, and any other fault kind counts as zero.
        return id_.fault.kind == Fault::Kind::FailCall ? editor_.faults().CallCount(id_.fault.operation) : 0;
    }

    bool FaultFired()
    {
        // A withheld suite counts as fired once any run has happened. A failing call fires once
        // its operation has been called n times.
        if (id_.fault.kind == Fault::Kind::WithholdSuite) return result_.runs > 0;
        return id_.fault.kind == Fault::Kind::FailCall && Calls() >= id_.fault.n;
    }

    void RunStep(const Step& step)
    {
        // State and counts are captured before the run, because firedNow and the playback
        // comparison need the values from before it.
        const auto before = DocumentStateOf(editor_.TargetDocument());
        const unsigned callsBefore = Calls();
        const bool firedBefore = id_.fault.kind == Fault::Kind::FailCall && callsBefore >= id_.fault.n;
        // The driver asks FaultFired while the dialog plays, so it sees a fault that fires during
        // this run.
        DialogDriver driver(step.dialog, [this] { return FaultFired(); }, modifierHeld_);
        editor_.dialogs().SetScript(driver.Script());

        const host::RunReport report = editor_.Run(step.request);
        // The script is cleared so that later steps do not replay this step's dialog.
        editor_.dialogs().SetScript(nullptr);
        ++result_.runs;
        result_.descriptors += step.request.descriptor ? 1 : 0;
        result_.dialogSteps += driver.StepsPlayed();
        for (const auto& dialog : report.dialogs) result_.dialogsBuilt += dialog.built ? 1 : 0;
        if (observer_) observer_(step, report);

        // True only in the run during which the call count first reaches n.
        const bool firedNow = !firedBefore && FaultFired() && id_.fault.kind == Fault::Kind::FailCall;
        // callInStep is read only when firedNow holds, and then callsBefore < n, so the unsigned
        // subtraction cannot wrap. With n = 4 and 3 calls before, it gives 1.
        Expectation expectation = ExpectationFor(step, id_.fault, firedNow, id_.fault.n - callsBefore, firedBefore);
        ExpectRefusal(report, expectation);
        const RunFacts facts{step.request, report, before, editor_.host().pluginName};
        auto found = CheckRun(facts, expectation);
        found.insert(found.end(), driver.Violations().begin(), driver.Violations().end());
        // The shown size is compared with the resulting document only when no fault has touched
        // this run or an earlier one.
        if (!firedNow && !firedBefore) CheckOutcome(driver, report, before, found);
        Follow(step, report, before, expectation, firedNow, found);
        for (Violation& violation : found) result_.violations.push_back(std::move(violation));
    }

    // A dialog that ended with OK and a played change must leave the
    // document at the new size it showed.
    void CheckOutcome(const DialogDriver& driver, const host::RunReport& report,
                      const std::optional<host::DocumentState>& before, std::vector<Violation>& found)
    {
        // The check needs a dialog that was seen at OK, a successful result, both document states
        // and every event applied; otherwise no verdict is given.
        if (!driver.ShownAtOk() || report.result != 0 || !before || !report.document || !report.AllEventsApplied())
            return;
        if (auto violation = CheckOkOutcome(*driver.ShownAtOk(), *before, *report.document, report.events.size()))
            found.push_back(std::move(*violation));
    }

    // Runs without the dialog are compared with what their descriptor
    // documents. A run that never started leaves the module's values as
    // they were; one the model cannot follow makes it forget them.
    void Follow(const Step& step, const host::RunReport& report, const std::optional<host::DocumentState>& before,
                const Expectation& expectation, bool firedNow, std::vector<Violation>& found)
    {
        if (!IsDoIt(step.request) || expectation.nothingHappens) return;
        // A fault firing now, a dialog run or a missing document leaves runs the model cannot
        // replay, so it forgets its values rather than report false differences.
        if (firedNow || ShowsDialog(step.request) || !before) {
            model_.Lose();
            return;
        }
        for (std::string& difference : model_.Follow(step.request, report, *before))
            found.push_back(Violation{"playback", std::move(difference), {}});
    }

    const CaseId& id_;
    const ModuleUnderTest& module_;
    const RunObserver& observer_;
    host::Editor editor_;
    PlaybackModel model_;
    // Starts false and is passed to each step's dialog driver.
    std::optional<bool> modifierHeld_ = false;
    CaseResult result_;
};

}  // namespace

Scenario ScenarioFor(const CaseId& id)
{
    // Random kinds are generated from the seed and index. A named scenario is looked up and
    // copied, and an unknown name throws invalid_argument.
    switch (id.kind) {
    case CaseId::Kind::RandomDescriptors: return RandomDescriptorSession(id.seed, id.index);
    case CaseId::Kind::RandomDialog: return RandomDialogSession(id.seed, id.index);
    case CaseId::Kind::Scenario: break;
    }
    const Scenario* scenario = FindScenario(id.scenario);
    if (!scenario) throw std::invalid_argument("no scenario is named \"" + id.scenario + "\"");
    return *scenario;
}

ModuleUnderTest ModuleUnderTest::Open(const std::string& path)
{
    std::string noResources;
    // Any error text from opening the dialog source is discarded.
    return ModuleUnderTest{path, host::ModuleDialogSource::Open(path, noResources)};
}

CaseResult RunCase(const CaseId& id, const ModuleUnderTest& module, const RunObserver& observer)
{
    // A new CaseRun per case gives each case its own editor, model and result.
    return CaseRun(id, module, observer).Run();
}

}  // namespace kestrow::validate
