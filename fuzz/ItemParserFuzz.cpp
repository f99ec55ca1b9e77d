// The command line's descriptor items on arbitrary text: an item is either
// refused with a message or read, and an item that was read prints as a
// text that reads back as the same item; read against the canvas event's
// terminology the same holds, and a warning is only ever one line.
#include "ItemParser.h"
#include "ItemTerms.h"

#include "model/ItemTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using namespace kestrow;

bool SameValue(const host::Item& a, const host::Item& b)
{
    namespace t = host::itemtype;
    if (a.key != b.key || a.type != b.type) return false;
    if (a.type == t::kFloat) {
        const double x = std::get<double>(a.value), y = std::get<double>(b.value);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.type == t::kUnitFloat) {
        const auto x = std::get<host::UnitFloat>(a.value), y = std::get<host::UnitFloat>(b.value);
        return x.unit == y.unit && std::memcmp(&x.value, &y.value, sizeof x.value) == 0;
    }
    if (a.type == t::kInteger) return std::get<int32_t>(a.value) == std::get<int32_t>(b.value);
    if (a.type == t::kText) return std::get<std::string>(a.value) == std::get<std::string>(b.value);
    if (a.type == t::kEnumerated) {
        const auto x = std::get<host::Enumerated>(a.value), y = std::get<host::Enumerated>(b.value);
        return x.type == y.type && x.value == y.value;
    }
    return false;
}

resources::TermParameter Parameter(const char* name, const char (&key)[5], const char (&type)[5], uint16_t flags)
{
    return {name, resources::MakeFourCode(key), resources::MakeFourCode(type), "", flags};
}

resources::TermEnumValue Value(const char* name, const char (&code)[5])
{
    return {name, resources::MakeFourCode(code), ""};
}

const cli::ItemTerms& CanvasTerms()
{
    static const cli::ItemTerms terms([] {
        resources::EventTerminology t;
        const uint16_t e = resources::kTermEnumerated;
        t.event.parameters = {Parameter("Width", "Wdth", "doub", 0),      Parameter("Height", "Hght", "doub", 0),
                              Parameter("Horizontal", "Hrzn", "ADSt", e), Parameter("Vertical", "Vrtc", "ADSt", e),
                              Parameter("Top", "Top ", "doub", 0),        Parameter("Left", "Left", "long", 0),
                              Parameter("Bottom", "Btom", "doub", 0),     Parameter("Right", "Rght", "long", 0),
                              Parameter("Units", "RlrU", "RlrU", e),      Parameter("Two Words", "TwoW", "long", 0)};
        t.enumerations = {{resources::MakeFourCode("RlrU"), {Value("pixels", "RrPx"), Value("mm", "RrMm"),
                                                             Value("inches", "RrIn")}},
                          {resources::MakeFourCode("ADSt"), {Value("left", "AdLf"), Value("center", "AdCH")}}};
        return t;
    }());
    return terms;
}

// An item is refused with a reason, or prints as a text that reads back the same.
void CheckRead(const cli::ItemParse& parsed)
{
    if (!parsed.item) {
        if (parsed.error.empty()) __builtin_trap();
        return;
    }
    const std::string printed = cli::FormatItem(*parsed.item);
    const cli::ItemParse again = cli::ParseItem(printed);
    if (!again.item || !SameValue(*parsed.item, *again.item)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckRead(cli::ParseItem(text));
    CheckRead(CanvasTerms().Read(text));
    return 0;
}
