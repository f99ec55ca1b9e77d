// Part of the validator's own model: every unit label, code and factor and
// every anchor code below is written again here on purpose, from the
// module's documented behaviour rather than from the plug-in's sources, so
// that a wrong table in the plug-in shows as a violation, not as a copy.
#include "validate/DialogChecks.h"

#include "validate/DialogItems.h"
#include "validate/ItemCompare.h"

#include <algorithm>
#include <cmath>

namespace kestrow::validate {
namespace {

using namespace item;

// Every item in this group must be disabled in absolute mode. In relative mode each item is
// checked by its own rule in States.
const int32_t kRelativeGroup[] = {kTop, kLeft, kBottom, kRight, kUniform, kBoth, kHorizontal, kVertical, kRelativeUnits};
// Items in this group must be enabled exactly when the dialog is in absolute mode.
const int32_t kAbsoluteGroup[] = {16021, 16022, 16023, 16024, 16025, 16026, 16027, 16028, 16029,
                                  kWidth, kHeight, kAbsoluteUnits};
const int32_t kSizeLabels[] = {kNewWidth, kNewHeight, kCurrentWidth, kCurrentHeight};

class Checks {
public:
    // Only references are kept, so the view and the state must outlive Run.
    Checks(const DialogView& view, const DialogState& state) : v_(view), s_(state) {}

    // The order of these calls sets the order of the reported violations.
    std::vector<Violation> Run()
    {
        Texts();
        Cancel();
        Units();
        States();
        Sizes();
        return std::move(found_);
    }

private:
    void Add(std::string message) { found_.push_back(Violation{"dialog", std::move(message), {}}); }

    // A missing item counts as off.
    bool On(int32_t id) const
    {
        const ItemView* item = v_.Find(id);
        return item && item->on;
    }

    void Texts()
    {
        // A text fits only with room for its terminating byte, so a size equal to kTextBuffer
        // already counts as overflowing.
        for (const auto& [id, item] : v_.items)
            if (item.text.size() >= kTextBuffer)
                Add("item " + std::to_string(id) + " shows " + std::to_string(item.text.size()) +
                    " characters, more than the 260-byte text buffer holds");
    }

    void Cancel()
    {
        const ItemView* cancel = v_.Find(kCancel);
        // The check is skipped when there is no Cancel item or the modifier state holds no value.
        if (!cancel || !s_.modifierHeld) return;
        const char* expected = *s_.modifierHeld ? "Re&set" : "Cancel";
        if (cancel->text != expected)
            Add("the Cancel button reads \"" + cancel->text + "\" while the reset modifier is " +
                (*s_.modifierHeld ? "held" : "up"));
    }

    // A label is complete when the buffer did not cut it short.
    static bool Complete(const ItemView& label) { return label.text.size() + 1 < kTextBuffer; }

    void Units()
    {
        // A negative unit means the popup shows none; the unit checks below would be meaningless,
        // so they stop here.
        if (v_.relativeUnit < 0 || v_.absoluteUnit < 0) {
            Add("a units popup shows no unit");
            return;
        }
        if (v_.relativeUnit != v_.absoluteUnit)
            Add("the two units popups show different units");
        // expected may be null; labels are then only checked against the known units.
        const char* expected = DisplayLabel(v_.relativeUnit);
        for (int32_t id : kSizeLabels) {
            const ItemView* label = v_.Find(id);
            // A label the buffer may have cut short is skipped, since its unit text could be
            // partial.
            if (!label || !Complete(*label)) continue;
            const auto parsed = ParseSizeLabel(label->text);
            if (!parsed) {
                Add("size label " + std::to_string(id) + " reads \"" + label->text + "\", not a number and a unit");
                continue;
            }
            bool known = false;
            // A unit name is known if it equals the display label of any unit from 0 to 6.
            for (int32_t unit = 0; unit < 7; ++unit) known = known || parsed->unit == DisplayLabel(unit);
            if (!known) Add("size label " + std::to_string(id) + " names the unit \"" + parsed->unit + "\"");
            else if (expected && parsed->unit != expected)
                Add("size label " + std::to_string(id) + " is in " + parsed->unit + " while the popups show " + expected);
        }
    }

    void ExpectEnabled(int32_t id, bool enabled, const char* why)
    {
        const ItemView* item = v_.Find(id);
        if (item && item->enabled != enabled)
            Add("item " + std::to_string(id) + " is " + (item->enabled ? "enabled" : "disabled") + " " + why);
    }

    void States()
    {
        const bool absolute = s_.absoluteMode;
        // The radio button for the current mode must be on.
        if (!On(absolute ? kAbsolute : kRelative))
            Add(std::string("the ") + (absolute ? "Absolute" : "Relative") + " radio is off in that mode");
        const char* mode = absolute ? "in absolute mode" : "in relative mode";
        for (int32_t id : kAbsoluteGroup) ExpectEnabled(id, absolute, mode);
        if (absolute) {
            for (int32_t id : kRelativeGroup) ExpectEnabled(id, false, mode);
            return;
        }
        // Example: with Both on, horizontal and vertical both hold. Top, Bottom, Left and Right
        // must then be disabled, Uniform enabled, and the Horizontal and Vertical boxes disabled.
        const bool both = On(kBoth);
        ExpectEnabled(kBoth, true, mode);
        ExpectEnabled(kRelativeUnits, true, mode);
        ExpectEnabled(kHorizontal, !both, both ? "while Both is on" : "while Both is off");
        ExpectEnabled(kVertical, !both, both ? "while Both is on" : "while Both is off");
        const bool horizontal = both || On(kHorizontal);
        const bool vertical = both || On(kVertical);
        const char* uniformity = horizontal && vertical ? "with uniformity on both axes"
                                 : horizontal           ? "with horizontal uniformity"
                                 : vertical             ? "with vertical uniformity"
                                                        : "without uniformity";
        ExpectEnabled(kTop, !vertical, uniformity);
        ExpectEnabled(kBottom, !vertical, uniformity);
        ExpectEnabled(kLeft, !horizontal, uniformity);
        ExpectEnabled(kRight, !horizontal, uniformity);
        ExpectEnabled(kUniform, horizontal || vertical, uniformity);
    }

    std::optional<double> LabelValue(int32_t id) const
    {
        const ItemView* label = v_.Find(id);
        if (!label || !Complete(*label)) return std::nullopt;
        const auto parsed = ParseSizeLabel(label->text);
        if (!parsed) return std::nullopt;
        return parsed->value;
    }

    // Whether a shown number and the number it should be agree, given the
    // rounding of the labels (whole pixels, else three decimals).
    bool Agree(double shown, double expected, int roundings) const
    {
        // Non-finite values cannot be measured against a slack, so NumbersAgree decides for them.
        if (!std::isfinite(shown) || !std::isfinite(expected)) return NumbersAgree(expected, shown);
        const bool pixels = v_.relativeUnit == 0;
        // Each rounding may be off by half a unit of the last digit. For example, two roundings in
        // pixels give a slack of 1.0, so 101 agrees with 100 but 101.2 does not. A relative term
        // scaled by the largest magnitude covers large values.
        const double step = pixels ? 0.5 : 0.0005;
        const double slack = roundings * step + 1e-12 * std::max({std::fabs(shown), std::fabs(expected), s_.magnitude});
        return std::fabs(shown - expected) <= slack * (1 + 1e-9);
    }

    void Sizes()
    {
        const auto newWidth = LabelValue(kNewWidth);
        const auto newHeight = LabelValue(kNewHeight);
        if (s_.absoluteMode) {
            // The new size shows the size fields; the field may show the size
            // cut to whole pixels, the label rounds it.
            if (newWidth && !Agree(*newWidth, v_.EditNumber(kWidth), 3))
                Add("the new width shows " + DescribeNumber(*newWidth) + " while the Width field holds " +
                    DescribeNumber(v_.EditNumber(kWidth)));
            if (newHeight && !Agree(*newHeight, v_.EditNumber(kHeight), 3))
                Add("the new height shows " + DescribeNumber(*newHeight) + " while the Height field holds " +
                    DescribeNumber(v_.EditNumber(kHeight)));
            return;
        }
        const auto width = LabelValue(kCurrentWidth);
        const auto height = LabelValue(kCurrentHeight);
        const bool both = On(kBoth);
        const double uniform = v_.EditNumber(kUniform);
        // Uniform margins add the uniform value on both sides. For example, a current width of 100
        // with Both on and a uniform value of 5 gives 110.
        const double addedWidth =
            both || On(kHorizontal) ? uniform + uniform : v_.EditNumber(kRight) + v_.EditNumber(kLeft);
        const double addedHeight =
            both || On(kVertical) ? uniform + uniform : v_.EditNumber(kBottom) + v_.EditNumber(kTop);
        if (newWidth && width && !Agree(*newWidth, *width + addedWidth, 2))
            Add("the new width shows " + DescribeNumber(*newWidth) + " where the current width and the margins give " +
                DescribeNumber(*width + addedWidth));
        if (newHeight && height && !Agree(*newHeight, *height + addedHeight, 2))
            Add("the new height shows " + DescribeNumber(*newHeight) + " where the current height and the margins give " +
                DescribeNumber(*height + addedHeight));
    }

    const DialogView& v_;
    const DialogState& s_;
    std::vector<Violation> found_;
};

}  // namespace

// Returns the dialog violations in the order Checks runs them, and an empty list when the view
// passes.
std::vector<Violation> CheckDialog(const DialogView& view, const DialogState& state)
{
    return Checks(view, state).Run();
}

namespace {

// Pixels of a size shown in display unit `unit`; `base` is the document's
// pixels when the dialog opened (100 %), `r` its resolution.
double ToPixels(double value, int32_t unit, double base, double r)
{
    // Unit 1 scales base by a percentage, so 50 with a base of 800 gives 400. Units 2 to 6 scale
    // by the resolution; for example, unit 4 with a value of 2 at r = 300 gives 600. Any other
    // unit is taken as pixels.
    switch (unit) {
    case 1: return base * value / 100;
    case 2: return value / 25.4 * r;
    case 3: return value / 2.54 * r;
    case 4: return value * r;
    case 5: return value / 72 * r;
    case 6: return value / 6 * r;
    default: return value;
    }
}

// Unlike LabelValue, this does not skip labels the buffer may have cut short, but it does reject
// non-finite values.
std::optional<double> Shown(const DialogView& view, int32_t id)
{
    const ItemView* label = view.Find(id);
    if (!label) return std::nullopt;
    const auto parsed = ParseSizeLabel(label->text);
    if (!parsed || !std::isfinite(parsed->value)) return std::nullopt;
    return parsed->value;
}

}  // namespace

std::optional<Violation> CheckOkOutcome(const DialogView& shown, const host::DocumentState& before,
                                        const host::DocumentState& after, size_t events)
{
    const auto width = Shown(shown, kNewWidth);
    const auto height = Shown(shown, kNewHeight);
    const int32_t unit = shown.relativeUnit;
    // Missing labels or a unit outside 0 to 6 give no verdict rather than a violation.
    if (!width || !height || unit < 0 || unit > 6) return std::nullopt;
    const double r = before.resolution;
    // Half a unit of the label's last digit, in pixels.
    const double labelSlack = ToPixels(unit == 0 ? 0.5 : 0.0005, unit, 1, r) * (unit == 1 ? before.width : 1);
    const double labelSlackHeight = ToPixels(unit == 0 ? 0.5 : 0.0005, unit, 1, r) * (unit == 1 ? before.height : 1);
    const double expectedWidth = ToPixels(*width, unit, before.width, r);
    const double expectedHeight = ToPixels(*height, unit, before.height, r);
    // Each event on an axis rounds that side to whole pixels once.
    const double eventSlack = 0.5 * static_cast<double>(std::max<size_t>(events, 1));
    const auto agree = [&](double expected, int32_t actual, double slack) {
        // Example: an expected 1000.4 against an actual 1001, with a label slack of 0.5 and one
        // event, differs by 0.6, within 1.0, so the two agree.
        return std::fabs(expected - actual) <= slack + eventSlack + 1e-9 * std::fabs(expected);
    };
    if (agree(expectedWidth, after.width, labelSlack) && agree(expectedHeight, after.height, labelSlackHeight))
        return std::nullopt;
    // The expected size is rounded for the message only; the comparison above uses the unrounded
    // values.
    return Violation{"dialog",
                     "OK made the document " + std::to_string(after.width) + " x " + std::to_string(after.height) +
                         " pixels where the dialog showed a new size of about " + DescribeNumber(std::round(expectedWidth)) +
                         " x " + DescribeNumber(std::round(expectedHeight)) + " pixels",
                     "after OK"};
}

}  // namespace kestrow::validate
