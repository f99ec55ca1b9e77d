/*
 * Reads and checks ITEMs against a module's event terminology. Read resolves the key by declared
 * code, then by declared name, and falls back to the plain forms of ParseItem with a warning for
 * an undeclared but well-formed code. ReadUnder chooses how the value is read under a declared
 * key: enumeration values by code or name, and whole numbers as integers under named integer keys.
 * CheckType compares a parsed item with the declared type. Unknown names are refused, and
 * mismatches only warned about, both with a nearest-term suggestion from edit distance.
 */
#include "ItemTerms.h"

#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "model/NumberText.h"
#include "model/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kestrow::cli {
namespace {

namespace res = kestrow::resources;
namespace t = host::itemtype;
using host::FourCodeFromText;

using host::AsciiLower;

// A name of several words as it may be typed in one: without case, blanks,
// hyphens and underscores ("Canvas Width", "canvas-width", "canvaswidth").
std::string Folded(std::string_view text)
{
    // E.g. "Canvas Width" and "canvas_width" both fold to "canvaswidth".
    std::string folded;
    for (char c : AsciiLower(text))
        if (c != ' ' && c != '-' && c != '_') folded.push_back(c);
    return folded;
}

// Edit distance without regard to case: insertions, deletions, replacements.
size_t Distance(std::string_view a, std::string_view b)
{
    const std::string x = AsciiLower(a);
    const std::string y = AsciiLower(b);
    // A single-row Levenshtein table: row[j] holds the distance from the first i characters of x
    // to the first j of y, e.g. "Tp" to "Top" is 1.
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        // diagonal keeps the previous row's value at j-1 before row[j-1] is overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// These overloads let the templates below treat parameters and enumeration values alike.
FourCode CodeOf(const res::TermParameter& parameter) { return parameter.key; }
FourCode CodeOf(const res::TermEnumValue& value) { return value.code; }

// A declared key or value as messages show it: its code, and its name
// where that is not the code itself ("Btom (Bottom)", "Left").
template <typename Term>
std::string Shown(const Term& term)
{
    const std::string code = FormatCode(CodeOf(term));
    // An empty name, or one equal to the code ignoring case, adds nothing, so only the code is
    // shown.
    if (term.name.empty() || host::SameIgnoringCase(term.name, code)) return code;
    return code + " (" + term.name + ")";
}

// The term named `typed`: the whole name without regard to case, else the
// folded name; none when no term or more than one reads so.
template <typename Term>
const Term* FindByName(const std::vector<Term>& terms, std::string_view typed)
{
    // The pointer gives both passes one function type: exact lowercase names first, folded names
    // second.
    std::string (*const lower)(std::string_view) = AsciiLower;
    for (std::string (*fold)(std::string_view) : {lower, Folded}) {
        const Term* found = nullptr;
        size_t count = 0;
        for (const Term& term : terms) {
            const std::string name = fold(term.name);
            // Terms with empty names never match, even when the typed name folds to nothing.
            if (!name.empty() && name == fold(typed)) {
                found = &term;
                ++count;
            }
        }
        // A pass with any match ends the search. An ambiguous exact name gives none without trying
        // folded names.
        if (count > 0) return count == 1 ? found : nullptr;
    }
    return nullptr;
}

template <typename Term>
const Term* FindByCode(const std::vector<Term>& terms, FourCode code)
{
    for (const Term& term : terms)
        if (CodeOf(term) == code) return &term;
    return nullptr;
}

template <typename Term>
const Term* FindByCode(const std::vector<Term>& terms, std::string_view typed)
{
    // Text that is not a valid code cannot be a declared code.
    const auto code = FourCodeFromText(typed);
    return code ? FindByCode(terms, *code) : nullptr;
}

// "; did you mean X?" with the term whose code or name is nearest to
// `typed` (the first declared of equals); nothing when there are no terms.
template <typename Term>
std::string DidYouMean(const std::vector<Term>& terms, std::string_view typed, const std::string& prefix = "")
{
    const Term* nearest = nullptr;
    size_t best = std::numeric_limits<size_t>::max();
    for (const Term& term : terms) {
        // Both the code text and the name are tried, so "Btm" is 1 away from code Btom. Strict <
        // keeps the first declared of equal distances.
        const size_t distance = std::min(Distance(typed, FormatCode(CodeOf(term))), Distance(typed, term.name));
        if (distance < best) {
            best = distance;
            nearest = &term;
        }
    }
    // The prefix lets a suggestion show the full typed form, e.g. "ADSt:" before the value.
    return nearest ? "; did you mean " + prefix + Shown(*nearest) + "?" : "";
}

std::string TypeWords(FourCode type)
{
    const std::pair<FourCode, const char*> words[] = {
        {t::kFloat, "a double"},   {t::kInteger, "an integer"},    {t::kUnitFloat, "a unit float"},
        {t::kText, "a text"},      {t::kEnumerated, "an enumeration"}, {t::kBoolean, "a boolean"},
    };
    for (const auto& [code, text] : words)
        if (code == type) return text;
    return "of type '" + FormatCode(type) + "'";
}

std::string ValueNames(const res::TermEnumeration& enumeration)
{
    std::string names;
    for (const res::TermEnumValue& value : enumeration.values)
        names += (names.empty() ? "" : ", ") + (value.name.empty() ? FormatCode(value.code) : value.name);
    return names;
}

ItemParse Refused(std::string_view text, const std::string& why)
{
    // The ITEM is quoted with plain single quotes here, without Echo.
    return ItemParse{std::nullopt, "bad item '" + std::string(text) + "': " + why, ""};
}

std::optional<int32_t> WholeInteger(double number)
{
    // 10.0 gives 10; 10.5 or 3e9 give none, since only whole values within int32_t convert.
    if (std::trunc(number) != number || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(number);
}

}  // namespace

ItemTerms::ItemTerms(resources::EventTerminology terminology) : terminology_(std::move(terminology)) {}

ItemParse ItemTerms::Read(std::string_view text) const
{
    const size_t equals = text.find('=');
    // With no key to look up, ParseItem produces the plain error.
    if (equals == std::string_view::npos || equals == 0) return ParseItem(text);
    const std::string_view key = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    const auto& parameters = terminology_.event.parameters;
    // A declared code wins over a name that reads the same.
    if (const res::TermParameter* declared = FindByCode(parameters, key))
        return ReadUnder(*declared, false, value, text);
    if (const res::TermParameter* named = FindByName(parameters, key)) return ReadUnder(*named, true, value, text);

    // A key that is neither declared nor a valid code is refused outright, not warned about.
    if (!FourCodeFromText(key))
        return Refused(text, "'" + std::string(key) + "' is neither a key nor a name the terminology declares" +
                                 NearestKey(key));
    // A valid but undeclared code still parses in the plain forms; only a successful parse gets
    // the warning, and a parse error passes through as is.
    ItemParse raw = ParseItem(text);
    if (raw.item)
        raw.warning = "item '" + std::string(text) + "': the terminology declares no key '" + std::string(key) + "'" +
                      NearestKey(key);
    return raw;
}

ItemParse ItemTerms::ReadUnder(const resources::TermParameter& key, bool named, std::string_view value,
                               std::string_view text) const
{
    const bool bare = value.find(':') == std::string_view::npos;
    // Only a value without a colon can be a bare number or a bare enumeration value.
    const auto number = bare ? host::ParseNumber(value) : std::nullopt;
    // An enumeration value by its code or its name.
    const res::TermEnumeration* enumeration = terminology_.FindEnumeration(key.type);
    // A bare, non-numeric value under a declared enumeration is looked up among its values, by
    // code first, then by name.
    if (enumeration && bare && !number) {
        const res::TermEnumValue* found = FindByCode(enumeration->values, value);
        if (!found) found = FindByName(enumeration->values, value);
        if (!found)
            return Refused(text, "'" + std::string(value) + "' is not a value of " + Shown(key) +
                                     DidYouMean(enumeration->values, value));
        // The enumeration type comes from the declared key, so "Hrzn=AdCH" needs no "ADSt:"
        // prefix.
        return ItemParse{host::Item{key.key, t::kEnumerated, host::Enumerated{key.type, found->code}}, "", ""};
    }
    // A number under a key named, not coded, takes the declared integer type
    // where it can; other numbers stay doubles, as the plug-in writes them.
    if (named && number && key.type == t::kInteger) {
        if (const auto integer = WholeInteger(*number))
            return ItemParse{host::Item{key.key, t::kInteger, *integer}, "", ""};
        return ItemParse{host::Item{key.key, t::kFloat, *number}, "", ""};
    }
    ItemParse parsed = ParseValue(key.key, value, text);
    if (parsed.item) {
        const std::string why = CheckType(key, *parsed.item);
        // A type mismatch found here is only a warning; the item is kept.
        if (!why.empty()) parsed.warning = "item '" + std::string(text) + "': " + why;
    }
    return parsed;
}

std::string ItemTerms::Check(const host::Item& item) const
{
    // Checks an item already built, looking its key up by code only.
    if (const res::TermParameter* declared = FindByCode(terminology_.event.parameters, item.key))
        return CheckType(*declared, item);
    const std::string key = FormatCode(item.key);
    return "the terminology declares no key '" + key + "'" + NearestKey(key);
}

std::string ItemTerms::CheckType(const resources::TermParameter& key, const host::Item& item) const
{
    const res::TermEnumeration* enumeration = terminology_.FindEnumeration(key.type);
    // The enumeration flag alone also makes the key an enumeration, even when the type has no
    // declared value list.
    if (enumeration || (key.flags & res::kTermEnumerated) != 0) {
        const std::string declared = "'" + FormatCode(key.type) + "'";
        if (item.type != t::kEnumerated)
            return Shown(key) + " is declared an enumeration of " + declared +
                   (enumeration ? " (" + ValueNames(*enumeration) + ")" : "") + ", not " + TypeWords(item.type);
        const auto& given = std::get<host::Enumerated>(item.value);
        const std::string typed = FormatCode(given.value);
        // The suggestion carries the declared type as prefix, so it reads as a whole TYPE:VALUE.
        if (given.type != key.type)
            return Shown(key) + " takes values of " + declared + ", not '" + FormatCode(given.type) + "'" +
                   (enumeration ? DidYouMean(enumeration->values, typed, FormatCode(key.type) + ":") : "");
        // Values are checked only when the enumeration's list is known.
        if (enumeration && !FindByCode(enumeration->values, given.value))
            return "'" + typed + "' is not a value of " + declared + DidYouMean(enumeration->values, typed);
        return "";
    }
    // A double is accepted where an integer is declared, as numbers are also read that way under
    // coded keys.
    if (item.type == key.type || (key.type == t::kInteger && item.type == t::kFloat)) return "";
    return Shown(key) + " is declared " + TypeWords(key.type) + ", not " + TypeWords(item.type);
}

std::string ItemTerms::NearestKey(std::string_view typed) const
{
    return DidYouMean(terminology_.event.parameters, typed);
}

}  // namespace kestrow::cli
