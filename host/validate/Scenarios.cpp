// The fixed scenarios: every caller and selector pair, "Do It" without the
// dialog in both modes and all seven units, events the editor refuses,
// several runs in one module lifetime, runs that repeat the last command,
// and unloading and loading the module again.
#include "validate/Scenario.h"

#include "model/StatusCodes.h"
#include "validate/DialogItems.h"

#include <algorithm>

namespace kestrow::validate {
namespace {

using host::Descriptor;

// Pairs a unit's scenario name with the four-character code that selects it in a descriptor.
struct UnitCase {
    const char* name;
    const char* code;
};

// The order is load-bearing. kValues is indexed in step with this table, and the dialog scenarios
// pass the index as the units popup entry. Reordering one without the other would pair values with
// the wrong unit.
const UnitCase kUnits[] = {
    {"px", "RrPx"}, {"percent", "RrPr"}, {"mm", "RrMm"}, {"cm", "RrCm"},
    {"inches", "RrIn"}, {"points", "RrPt"}, {"picas", "RrPi"},
};

// Packs exactly four characters, the first into the high byte, so "abcd" becomes 0x61626364. The
// text must hold at least four characters. Each one goes through uint8_t so a byte above 127
// cannot sign-extend into the upper bits.
FourCode Code(const char* text)
{
    return (FourCode(uint8_t(text[0])) << 24) | (FourCode(uint8_t(text[1])) << 16) | (FourCode(uint8_t(text[2])) << 8) |
           FourCode(uint8_t(text[3]));
}

// Sets only caller and selector; every other request field keeps its default, and expected stays
// 0.
Step Call(const char* caller, const char* selector)
{
    Step step;
    step.request.caller = caller;
    step.request.selector = selector;
    return step;
}

// Sets only the play option and the descriptor. A nullopt descriptor means the run gets none,
// which the replay scenario relies on to repeat the last command.
Step DoIt(std::optional<Descriptor> descriptor, int32_t playOption = kPlayWithoutDialog)
{
    Step step;
    step.request.playOption = playOption;
    step.request.descriptor = std::move(descriptor);
    return step;
}

// A run whose canvas event the editor refuses: it fails with the editor's status.
Step Refused(std::optional<Descriptor> descriptor)
{
    Step step = DoIt(std::move(descriptor));
    // The editor's bad-value status is the expected outcome, not a failure of the step.
    step.expected = kHostStatusBadValue;
    return step;
}

// Plays with the dialog and no descriptor. expected defaults to 0, and cancelling sessions pass
// kPlugStatusCancelled.
Step Dialog(std::vector<DialogAction> actions, PlugStatus expected = 0)
{
    Step step = DoIt(std::nullopt, kPlayWithDialog);
    step.dialog = std::move(actions);
    step.expected = expected;
    return step;
}

Descriptor Units(Descriptor descriptor, const char* units)
{
    // The units go in as an enumerated value whose key and type share one code; every descriptor
    // made below ends with them.
    descriptor.PutEnumerated(Code("RlrU"), Code("RlrU"), Code(units));
    return descriptor;
}

// Each missing piece is left out of the descriptor, so width-only or height-only events can be
// built; the units are always added.
Descriptor Absolute(std::optional<double> width, std::optional<double> height, const char* horizontal,
                    const char* vertical, const char* units)
{
    Descriptor d;
    if (width) d.PutFloat(Code("Wdth"), *width);
    if (height) d.PutFloat(Code("Hght"), *height);
    if (horizontal) d.PutEnumerated(Code("Hrzn"), Code("ADSt"), Code(horizontal));
    if (vertical) d.PutEnumerated(Code("Vrtc"), Code("ADSt"), Code(vertical));
    return Units(std::move(d), units);
}

Descriptor Relative(double top, double left, double bottom, double right, const char* units)
{
    Descriptor d;
    // "Top " is padded with a space to the four characters Code requires.
    const std::pair<const char*, double> margins[] = {{"Top ", top}, {"Left", left}, {"Btom", bottom}, {"Rght", right}};
    for (const auto& [key, value] : margins)
        if (value != 0) d.PutFloat(Code(key), value);
    return Units(std::move(d), units);
}

// Fields a kind does not use are left at 0 or empty.
DialogAction Type(int32_t item, std::string text) { return {DialogAction::Kind::Type, item, std::move(text), 0}; }
DialogAction Click(int32_t item) { return {DialogAction::Kind::Click, item, {}, 0}; }
DialogAction Choose(int32_t popup, int32_t unit) { return {DialogAction::Kind::Choose, popup, {}, unit}; }
DialogAction ModifierDown() { return {DialogAction::Kind::ModifierDown, 0, {}, 0}; }
DialogAction ModifierUp() { return {DialogAction::Kind::ModifierUp, 0, {}, 0}; }

// Sizes chosen so every event can be made: absolute sizes per unit on a
// 1000 x 500 document at 150 ppi, margins that grow and shrink.
struct UnitValues {
    double width, height;
    const char* horizontal;
    const char* vertical;
    double top, left, bottom, right;
};

// Row i goes with kUnits[i]: width, height and the two anchor codes for the absolute run, then the
// top, left, bottom and right margins for the relative run. Signs mix so that some sides grow and
// others shrink.
const UnitValues kValues[] = {
    {800, 600, "AdCH", "AdCH", 20, 10, -5, 7},        // pixels
    {150, 50, "AdLf", "AdTp", 10, 10, 10, -10},       // percent
    {100, 50, "AdRg", "AdBt", 5, 0, 2.5, -1},          // mm
    {10, 5, "AdRg", "AdTp", 1, 1.5, 0, 0.5},           // cm
    {4, 2, "AdLf", "AdBt", 0.5, 0.25, 1, 0},           // inches
    {300, 200, "AdCH", "AdBt", 36, -12, 24, 72},       // points
    {60, 30, "AdRg", "AdCH", 3, 6, -1.5, 0.5},         // picas
};

void AddPairs(std::vector<Scenario>& out)
{
    // The load scenario has no steps and no document; the module is only loaded and unloaded.
    out.push_back({kLoadScenario, "the module is loaded and unloaded without a call", {}, {}});
    out.push_back({"about", "\"SP Interface\" / \"About\" opens the About box", {}, {Call("SP Interface", "About")}});
    out.push_back({"pair-sp-doit", "\"SP Interface\" / \"Do It\" does nothing", {}, {Call("SP Interface", "Do It")}});
    out.push_back({"pair-ps-about", "\"PS Photoshop\" / \"About\" does nothing", {}, {Call("PS Photoshop", "About")}});
    out.push_back({"pair-other", "an unknown caller and selector do nothing", {}, {Call("Kestrow Probe", "Prepare")}});
    out.push_back({"pair-empty", "empty caller and selector texts do nothing", {}, {Call("", "")}});
    // Checks that caller and selector match case-sensitively; IsDoIt compares them exactly.
    out.push_back({"pair-case", "texts that differ only in case do nothing", {}, {Call("ps photoshop", "do it")}});

    Step noRecord = DoIt(std::nullopt);
    // The request carries no action parameters record at all.
    noRecord.request.passParameters = false;
    out.push_back({"doit-no-record", "\"Do It\" without an action parameters record", {}, {noRecord}});
    Step noBasic = DoIt(Relative(10, 0, 0, 0, "RrPx"));
    noBasic.request.passBasicSuite = false;
    // Without the basic suite the module must return kPlugStatusSuiteMissing.
    noBasic.expected = kPlugStatusSuiteMissing;
    out.push_back({"no-basic-suite", "a message without the basic suite", {}, {noBasic}});
    out.push_back({"doit-null-descriptor", "\"Do It\" with no descriptor right after loading", {}, {DoIt(std::nullopt)}});
    out.push_back({"doit-empty-descriptor", "\"Do It\" with an empty descriptor", {}, {DoIt(Descriptor())}});
}

void AddUnitScenarios(std::vector<Scenario>& out)
{
    // Every unit scenario targets the same 1000 x 500 document at 150 ppi that kValues was sized
    // for.
    const host::DocumentSize document{1000, 500, 150};
    // Makes two scenarios per unit, fourteen in all, followed by six that cover partial events,
    // play options, refusals and an integer margin.
    for (size_t i = 0; i < std::size(kUnits); ++i) {
        const UnitCase& unit = kUnits[i];
        const UnitValues& v = kValues[i];
        out.push_back({std::string("absolute-") + unit.name, std::string("absolute run in ") + unit.name, document,
                       {DoIt(Absolute(v.width, v.height, v.horizontal, v.vertical, unit.code))}});
        out.push_back({std::string("relative-") + unit.name, std::string("relative run in ") + unit.name, document,
                       {DoIt(Relative(v.top, v.left, v.bottom, v.right, unit.code))}});
    }
    out.push_back({"absolute-width-only", "only a width and a horizontal anchor", document,
                   {DoIt(Absolute(1200, std::nullopt, "AdRg", nullptr, "RrPx"))}});
    out.push_back({"absolute-height-only", "only a height and a vertical anchor", document,
                   {DoIt(Absolute(std::nullopt, 900, nullptr, "AdBt", "RrPx"))}});
    out.push_back({"absolute-play-option-0", "play option 0 runs without the dialog", document,
                   {DoIt(Absolute(640, 480, "AdLf", "AdTp", "RrPx"), 0)}});
    out.push_back({"relative-play-option-3", "play option 3 runs without the dialog", document,
                   {DoIt(Relative(10, 10, 10, 10, "RrPx"), 3)}});
    // A top margin of 20 is fine on its own, but a left margin of -5000 removes more than the 1000
    // px width. The editor must refuse it and undo the top side applied before it.
    out.push_back({"relative-refused", "a margin the editor refuses fails the command and undoes the side before it",
                   document, {Refused(Relative(20, -5000, 0, 0, "RrPx"))}});
    // A width of 0 is refused even though the height is valid.
    out.push_back({"absolute-refused", "a size the editor refuses fails the command", document,
                   {Refused(Absolute(0, 600, "AdCH", "AdCH", "RrPx"))}});
    // All margins are zero, so this starts with only the units; 'Left' is then added as an integer
    // 25 instead of a float.
    Descriptor integerLeft = Relative(0, 0, 0, 0, "RrPx");
    integerLeft.PutInteger(Code("Left"), 25);
    out.push_back({"relative-integer-left", "'Left' sent as an integer, as the terminology declares it", document,
                   {DoIt(integerLeft)}});
}

void AddLifetimeScenarios(std::vector<Scenario>& out)
{
    Step second;
    second.kind = Step::Kind::OpenDocument;
    // The second document is opened partway through the lifetime, so later runs target 640 x 480
    // at 72 ppi.
    second.document = {640, 480, 72};
    out.push_back({"several-runs", "several runs in one module lifetime, on two documents", {1200, 800, 300},
                   {DoIt(Absolute(100, 50, "AdCH", "AdBt", "RrMm")), DoIt(Relative(10, 0, 5, 0, "RrPr")),
                    DoIt(std::nullopt), Call("SP Interface", "About"), second,
                    DoIt(Absolute(700, 500, "AdRg", "AdTp", "RrPx")), DoIt(std::nullopt), DoIt(Descriptor())}});
    // Each DoIt(nullopt) repeats the run before it. The final Refused(nullopt) repeats the refused
    // margin run, so it must fail the same way.
    out.push_back({"replay", "runs without a descriptor repeat the last command, also one that failed", {1000, 500, 300},
                   {DoIt(Absolute(5, std::nullopt, "AdCH", nullptr, "RrIn")), DoIt(std::nullopt),
                    DoIt(Relative(0.25, 0, 0, 10, "RrPr")), DoIt(std::nullopt),
                    Refused(Relative(20, -5000, 0, 0, "RrPx")), Refused(std::nullopt)}});
    Step reload;
    reload.kind = Step::Kind::Reload;
    // After the reload, the run without a descriptor must use the module's load values, not the
    // 800 x 600 run before it.
    out.push_back({"reload", "unloading and loading the module again brings back its load values", {1000, 500, 72},
                   {DoIt(Absolute(800, 600, "AdCH", "AdCH", "RrIn")), reload, DoIt(std::nullopt)}});
}

void AddDialogScenarios(std::vector<Scenario>& out)
{
    using namespace item;
    const host::DocumentSize document{1000, 500, 150};
    // Marks every dialog scenario as needing dialogs, so RunAll skips them when the editor cannot
    // build the module's dialogs.
    auto add = [&](std::string name, std::string summary, std::vector<Step> steps) {
        out.push_back({std::move(name), std::move(summary), document, std::move(steps), true});
    };
    add("dialog-ok-relative", "the dialog in relative mode, margins typed, OK",
        {Dialog({Type(kTop, "20"), Type(kLeft, "10"), Type(kRight, "-4"), Click(kOk)})});
    add("dialog-ok-uniform", "the dialog with a uniform margin on both axes, OK",
        {Dialog({Click(kBoth), Type(kUniform, "12.5"), Click(kOk)})});
    add("dialog-ok-absolute", "the dialog in absolute mode, a size and an anchor, OK",
        {Dialog({Click(kAbsolute), Type(kWidth, "1200"), Type(kHeight, "400"), Click(kAnchorBase + 9), Click(kOk)})});
    // Pressing OK without changing anything must return kPlugStatusCancelled, not 0.
    add("dialog-ok-unchanged", "OK with nothing changed counts as cancelled", {Dialog({Click(kOk)}, kPlugStatusCancelled)});
    add("dialog-ok-refused", "OK with a margin, then a size, that the editor refuses fails the command",
        {Dialog({Type(kTop, "-600"), Click(kOk)}, kHostStatusBadValue),
         Dialog({Click(kAbsolute), Type(kWidth, "0"), Click(kOk)}, kHostStatusBadValue)});
    add("dialog-cancel", "the dialog cancelled", {Dialog({Type(kTop, "20"), Click(kCancel)}, kPlugStatusCancelled)});
    add("dialog-reset", "the reset modifier, Reset, then OK",
        {Dialog({Click(kAbsolute), Type(kWidth, "300"), ModifierDown(), Click(kCancel), ModifierUp(), Type(kHeight, "900"),
                 Click(kOk)})});
    add("dialog-about", "About from the dialog, then Cancel", {Dialog({Click(kAbout), Click(kCancel)}, kPlugStatusCancelled)});
    // Starts at index 1, skipping px, so six scenarios are made, one for each other unit.
    for (int32_t unit = 1; unit < 7; ++unit) {
        const std::string name = kUnits[unit].name;
        add("dialog-units-" + name, "units switched to " + name + " in both modes, OK",
            {Dialog({Choose(kRelativeUnits, unit), Type(kTop, "1.5"), Type(kBottom, "-0.5"), Click(kAbsolute),
                     Choose(kAbsoluteUnits, 0), Choose(kAbsoluteUnits, unit), Click(kRelative), Click(kOk)})});
    }
    // The reset modifier's state lives as long as the module: held when one
    // dialog closes, the next one opens with Reset; after a reload, Cancel.
    Step reload;
    reload.kind = Step::Kind::Reload;
    // Trace: the modifier is down when the first dialog closes with OK, which cancels. The second
    // dialog opens with Reset, so the first Cancel click resets; after ModifierUp the next Cancel
    // closes. After the reload, one Cancel closes.
    add("dialog-reload", "the reset modifier held when the dialog closes, then the module loaded again",
        {Dialog({ModifierDown(), Click(kOk)}, kPlugStatusCancelled), Dialog({Click(kCancel), ModifierUp(), Click(kCancel)}, kPlugStatusCancelled), reload,
         Dialog({Click(kCancel)}, kPlugStatusCancelled)});
    // Dialog runs alternate with runs without the dialog, and the DoIt(nullopt) repeats the dialog
    // run before it.
    add("dialog-several-runs", "dialog runs and runs without the dialog in one module lifetime",
        {Dialog({Click(kAbsolute), Type(kWidth, "900"), Click(kOk)}), DoIt(std::nullopt),
         Dialog({Click(kBoth), Type(kUniform, "3"), Choose(kRelativeUnits, 2), Click(kOk)}),
         DoIt(Absolute(500, 500, "AdLf", "AdTp", "RrPx")), Dialog({Click(kCancel)}, kPlugStatusCancelled)});
}

// The load scenario is added first, so it heads the list.
std::vector<Scenario> Build()
{
    std::vector<Scenario> all;
    AddPairs(all);
    AddUnitScenarios(all);
    AddLifetimeScenarios(all);
    AddDialogScenarios(all);
    return all;
}

}  // namespace

const std::vector<Scenario>& Scenarios()
{
    // Built once on first use; the language makes this static initialization thread-safe, and the
    // list lives until the program ends.
    static const std::vector<Scenario> all = Build();
    return all;
}

// A linear search that returns the first scenario with that exact name, or nullptr for an unknown
// one. The pointer stays valid because the list is static.
const Scenario* FindScenario(const std::string& name)
{
    const auto& all = Scenarios();
    auto it = std::find_if(all.begin(), all.end(), [&](const Scenario& s) { return s.name == name; });
    return it == all.end() ? nullptr : &*it;
}

bool IsDoIt(const host::RunRequest& request)
{
    // Exact, case-sensitive comparison, so "ps photoshop" / "do it" is not "Do It".
    return request.caller == "PS Photoshop" && request.selector == "Do It";
}

bool ShowsDialog(const host::RunRequest& request)
{
    // A missing passParameters counts as passed, so only an explicit false keeps the dialog from
    // showing.
    return IsDoIt(request) && request.playOption == kPlayWithDialog && request.passParameters.value_or(true);
}

}  // namespace kestrow::validate
