/*
 * Builds a step's text by joining each item's key and value with ", ". Names are looked up in the
 * terminology, and the codes' own characters are used where it has none.
 */
#include "serve/StepWords.h"

#include "ItemParser.h"

#include "model/FourCodeText.h"

#include <type_traits>

namespace kestrow::serve {
namespace {

// A code as read: "Top " is Top.
std::string CodeWords(FourCode code)
{
    std::string text = host::FourCodeText(code);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string KeyName(FourCode key, const resources::EventTerminology* terms)
{
    // The first parameter with this key and a non-empty name wins; a match without a name falls
    // through to the code.
    if (terms)
        for (const resources::TermParameter& parameter : terms->event.parameters)
            if (parameter.key == key && !parameter.name.empty()) return parameter.name;
    return CodeWords(key);
}

std::string ValueName(const host::Enumerated& value, const resources::EventTerminology* terms)
{
    // The enumeration is found by the value's type, then the entry by its code, so the same code
    // under two enumerations can read differently.
    if (terms)
        if (const resources::TermEnumeration* enumeration = terms->FindEnumeration(value.type))
            for (const resources::TermEnumValue& entry : enumeration->values)
                if (entry.code == value.value && !entry.name.empty()) return entry.name;
    return CodeWords(value.value);
}

std::string ValueWords(const host::Value& value, const resources::EventTerminology* terms)
{
    return std::visit(
        [terms](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Numbers are shown plain, a unit float as its number then its unit code, booleans as
            // on or off, and strings in quotes; any other kind of value shows as an ellipsis.
            if constexpr (std::is_same_v<T, int32_t>) return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>) return cli::FormatNumber(v);
            else if constexpr (std::is_same_v<T, host::UnitFloat>)
                return cli::FormatNumber(v.value) + " " + CodeWords(v.unit);
            else if constexpr (std::is_same_v<T, host::Enumerated>) return ValueName(v, terms);
            else if constexpr (std::is_same_v<T, bool>) return v ? "on" : "off";
            else if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
            else return "…";
        },
        value);
}

}  // namespace

std::string StepWords(const host::Descriptor& step, const resources::EventTerminology* terms)
{
    std::string words;
    // An empty descriptor gives an empty string.
    for (const host::Item& item : step.Items()) {
        if (!words.empty()) words += ", ";
        words += KeyName(item.key, terms) + " " + ValueWords(item.value, terms);
    }
    return words;
}

}  // namespace kestrow::serve
