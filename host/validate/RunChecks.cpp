/*
 * Compares what one run of the module did against what its step expected, and returns every
 * mismatch as a Violation. CheckRun builds a temporary Checker over a RunFacts and an Expectation,
 * both held by reference. Run calls eight checks in a fixed order, and each one reads the run's
 * report and appends to one shared list through Add, which stamps every violation with the
 * expectation's reason. The checks cover the status returned, side effects of a command that could
 * not start, suites and handles left behind, the events played, dialogs opened, the document and
 * its history, and the recorded parameters.
 */
#include "validate/RunChecks.h"

#include "editor/CanvasSizeEvent.h"
#include "model/FourCodeText.h"
#include "validate/ItemCompare.h"
#include "validate/RecordingCheck.h"
#include "validate/Scenario.h"

#include <algorithm>

namespace kestrow::validate {
namespace {

using host::HandleProblem;

// Joins the allowed statuses into English: no separator before the first, " or " before the last
// and ", " elsewhere, so {1, 2, 3} gives "1, 2 or 3", {1} gives "1" and an empty list gives "".
std::string Results(const std::vector<PlugStatus>& results)
{
    std::string text;
    for (size_t i = 0; i < results.size(); ++i)
        text += (i == 0 ? "" : i + 1 == results.size() ? " or " : ", ") + std::to_string(results[i]);
    return text;
}

// A handle problem in words that are the same in every case it happens in.
std::string DescribeProblem(const HandleProblem& problem)
{
    const std::string kind = host::HandleKindName(problem.kind);
    // The operation is appended as " in <operation>" only when it is known, so a problem without
    // one reads as the bare phrase.
    const std::string where = problem.operation.empty() ? "" : " in " + problem.operation;
    switch (problem.what) {
    case HandleProblem::What::Leaked: return kind + " made by the module and never freed";
    case HandleProblem::What::FreedTwice: return kind + " freed twice" + where;
    case HandleProblem::What::FreedUnknown: return "freed a handle the host never gave out" + where;
    case HandleProblem::What::FreedWrongKind: return kind + " freed as another kind of handle" + where;
    case HandleProblem::What::FreedHostOwned: return "freed the host's own " + kind + where;
    case HandleProblem::What::UsedAfterFree: return kind + " used after it was freed" + where;
    case HandleProblem::What::UsedUnknown: return "used a handle the host never gave out" + where;
    }
    // Reached only if what holds a value that none of the cases names.
    return kind + where;
}

// Holds facts and expectation by reference, so it must not outlive them; CheckRun keeps it a
// temporary.
class Checker {
public:
    Checker(const RunFacts& facts, const Expectation& expectation) : f_(facts), e_(expectation) {}

    // The checks only append and never stop one another, so a single run can collect findings from
    // several checks. The list is moved out at the end, so each Checker serves one call.
    std::vector<Violation> Run()
    {
        Result();
        NothingHappens();
        Suites();
        Handles();
        Events();
        Dialogs();
        Document();
        Parameters();
        return std::move(found_);
    }

private:
    // Every violation carries e_.why, the expectation's reason for the step's outcome.
    void Add(const char* check, std::string message) { found_.push_back(Violation{check, std::move(message), e_.why}); }

    void Result()
    {
        const PlugStatus result = f_.report.result;
        // The result passes if it equals any documented status; an empty list of statuses makes
        // every result a violation.
        if (std::find(e_.results.begin(), e_.results.end(), result) == e_.results.end())
            Add("result", "the entry point returned " + std::to_string(result) + " where " + Results(e_.results) +
                              " is documented");
    }

    void NothingHappens()
    {
        // Only steps that expect the command not to start check for side effects. A recording
        // handed back is filed under "parameters" rather than "result".
        if (!e_.nothingHappens) return;
        const auto& r = f_.report;
        if (!r.dialogs.empty()) Add("result", "a dialog opened although the command could not start");
        if (!r.events.empty()) Add("result", "events were played although the command could not start");
        if (r.recorded) Add("parameters", "a recording was handed back although the command could not start");
    }

    void Suites()
    {
        std::vector<host::SuiteRegistry::Usage> held = f_.report.suitesHeld;
        // When the expectation refuses a release, exactly one suite held exactly once is the
        // tolerated leftover; two suites, or one suite held twice, are all reported.
        if (e_.releaseRefused && held.size() == 1 && held.front().Held() == 1) held.clear();
        for (const auto& suite : held)
            Add("suites", "suite \"" + suite.name + "\" left acquired after the call");
    }

    void Handles()
    {
        // Excuses at most one problem: the first leak of the kind whose free was refused. A second
        // leak of that kind, and every other problem, is still reported.
        bool excused = false;
        for (const auto& problem : f_.report.handleProblems) {
            const bool refusedFree = e_.freeRefused && problem.what == HandleProblem::What::Leaked &&
                                     problem.kind == *e_.freeRefused;
            if (refusedFree && !excused) {
                excused = true;
                continue;
            }
            Add("handles", DescribeProblem(problem));
        }
    }

    void Events()
    {
        for (const auto& event : f_.report.events) {
            // Both tests run on each event, so one event can produce two violations.
            if (event.event != host::kCanvasSizeEvent)
                Add("events", "played '" + host::FourCodeText(event.event) + "', not the canvas-size event");
            if (event.dialogOption != 2)
                Add("events", "played with dialog option " + std::to_string(event.dialogOption) + " instead of 2");
        }
    }

    // A module shows only the dialogs its own resources hold.
    void Dialogs()
    {
        // Each dialog the report marks as not built is reported with its resource id and name.
        for (const auto& dialog : f_.report.dialogs)
            if (!dialog.built)
                Add("dialogs", "the module opened dialog " + std::to_string(dialog.resourceId) + " (\"" + dialog.name +
                                   "\"), which its resources do not hold");
    }

    // The document may change only by the events the host applied, all
    // inside one suspended history step of the run; a run that failed
    // leaves it as it was, since the editor undoes a failed command.
    void Document()
    {
        const auto& r = f_.report;
        // Without a snapshot from before the run or a document after it there is nothing to
        // compare, so the check is skipped.
        if (!f_.before || !r.document) return;
        // A different id means the run ended on another document; comparing sizes would mean
        // nothing, so the check stops here.
        if (r.document->id != f_.before->id) {
            Add("document", "the target document changed during the run");
            return;
        }
        // On a nonzero result the width, height and image position must equal the snapshot, and no
        // history state may be added.
        if (r.result != 0) {
            const auto& was = *f_.before;
            const auto& now = *r.document;
            if (now.width != was.width || now.height != was.height || now.imageX != was.imageX || now.imageY != was.imageY)
                Add("document", "the run returned " + std::to_string(r.result) + " yet left the document " +
                                    std::to_string(now.width) + " x " + std::to_string(now.height) + " where it was " +
                                    std::to_string(was.width) + " x " + std::to_string(was.height));
            if (!r.history.empty()) Add("history", "a run that returned " + std::to_string(r.result) + " added a history state");
            return;
        }
        // Rebuilds the document from the snapshot and replays the applied events in order through
        // PlanCanvasSize, predicting the size the document should end with.
        host::Document replay(f_.before->id, f_.before->width, f_.before->height, f_.before->resolution);
        bool changed = false;
        for (const auto& event : r.events) {
            // Events with a nonzero status were not applied, so they are left out of the replay.
            if (event.status != 0) continue;
            host::Descriptor d;
            for (const auto& item : event.items) d.Put(item.key, item.type, item.value);
            const host::CanvasSizePlan plan = host::PlanCanvasSize(d, replay);
            // If replay refuses an event the host accepted, the later prediction would be
            // meaningless, so the check stops after reporting it.
            if (plan.status != 0) {
                Add("document", "the host applied an event it refuses on replay: " + plan.reason);
                return;
            }
            // Only a change of width or height counts. A plan that keeps both unchanged requires
            // no history state.
            changed = changed || plan.change.newWidth != plan.change.oldWidth || plan.change.newHeight != plan.change.oldHeight;
            replay.Apply(plan.change);
        }
        const auto& now = *r.document;
        // The image position is compared as a shift from where it started. With imageX 10 before
        // and 30 after, replay.ImageX() must be 20.
        if (now.width != replay.Width() || now.height != replay.Height() ||
            now.imageX - f_.before->imageX != replay.ImageX() || now.imageY - f_.before->imageY != replay.ImageY()) {
            Add("document", "the document is " + std::to_string(now.width) + " x " + std::to_string(now.height) +
                                " where the applied events give " + std::to_string(replay.Width()) + " x " +
                                std::to_string(replay.Height()));
        }
        // A run that changed the size needs exactly one history entry with the host's name; two
        // entries, or one with another name, fail.
        const std::vector<std::string> oneState = {f_.historyName};
        if (changed && r.history != oneState)
            Add("history", "the run's changes did not form exactly one history state named \"" + f_.historyName + "\"");
        if (!changed && !r.history.empty()) Add("history", "a history state was added without any change");
    }

    void Parameters()
    {
        const auto& r = f_.report;
        // Only runs that were given a parameters record are checked here.
        if (!r.parametersPassed) return;
        if (!r.recorded) {
            // With nothing recorded, the record option must come back as the request sent it.
            if (r.recordOption != f_.request.recordOption)
                Add("parameters", "the record option changed although nothing was recorded");
            // Without a host failure every run that is not cancelled records.
            if (e_.why.empty() && r.result == 0 && IsDoIt(f_.request))
                Add("parameters", "a run that succeeded handed back no recording");
            return;
        }
        // A recording is valid only from a run that returned 0. A cancelled run gets its own
        // message.
        if (r.result == kPlugStatusCancelled) Add("parameters", "a recording was handed back by a cancelled run");
        else if (r.result != 0) Add("parameters", "a recording was handed back by a run that returned " + std::to_string(r.result));
        if (r.recordOption != 0) Add("parameters", "a recording was handed back with record option " +
                                                       std::to_string(r.recordOption) + " instead of 0");
        // CheckRecording returns a message when the recording's contents are wrong, and nothing
        // when they pass.
        if (auto problem = CheckRecording(*r.recorded)) Add("parameters", *problem);
    }

    const RunFacts& f_;
    const Expectation& e_;
    std::vector<Violation> found_;
};

}  // namespace

// The Checker is a temporary, so its references to facts and expectation last exactly as long as
// Run.
std::vector<Violation> CheckRun(const RunFacts& facts, const Expectation& expectation)
{
    return Checker(facts, expectation).Run();
}

}  // namespace kestrow::validate
