/*
 * Turns ITEM texts of the form KEY=VALUE into host::Item values, and items back into that text.
 * ParseItem splits at the first '=' and reads the key as a code. ParseValue then picks the form
 * from the text before the value's first colon. BuildDescriptor runs each ITEM through
 * ItemTerms::Read when terms are given, or ParseItem otherwise, and stops at the first error.
 * FormatItem, FormatValue, FormatCode and FormatNumber write items in forms ParseItem reads back
 * wherever one exists.
 */
#include "ItemParser.h"

#include "Escaping.h"
#include "ItemTerms.h"

#include "model/ActionList.h"
#include "model/Descriptor.h"
#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "model/NumberText.h"
#include "model/Reference.h"

#include <charconv>

namespace kestrow::cli {
namespace {

using host::FourCodeFromText;
using host::FourCodeText;
using host::ParseInteger;
using host::ParseNumber;

// The error quotes the whole ITEM through Echo; the item and the warning stay empty.
ItemParse Fail(std::string_view text, const std::string& why)
{
    return ItemParse{std::nullopt, "bad item " + Echo(text) + ": " + why, ""};
}

// A code of one to four printable characters, or the reason it is not one.
std::optional<FourCode> ParseCode(std::string_view text, const char* what, std::string& why)
{
    // On failure `why` names the part, e.g. "key", so the caller can hand it straight to Fail.
    if (auto code = FourCodeFromText(text)) return code;
    why = std::string(what) + " " + Echo(text) + " must be one to four printable characters";
    return std::nullopt;
}

}  // namespace

std::string FormatCode(FourCode code)
{
    std::string text = FourCodeText(code);
    // Only a four-character text that does not start with "0x" loses trailing blanks ('Top ' gives
    // Top); any other text from FourCodeText is kept whole.
    if (text.size() == 4 && text.rfind("0x", 0) != 0)
        while (!text.empty() && text.back() == ' ') text.pop_back();
    // An all-blank code would strip to nothing, so it is shown as one blank.
    return text.empty() ? " " : text;
}

namespace {

std::string FormatValue(const host::Item& item);

std::string FormatItems(const std::vector<host::Item>& items)
{
    std::string text = "{";
    // Items are joined by single blanks inside braces, e.g. {Top=20 Left=int:10}.
    for (size_t i = 0; i < items.size(); ++i) text += (i ? " " : "") + FormatItem(items[i]);
    return text + "}";
}

std::string FormatValue(const host::Item& item)
{
    namespace t = host::itemtype;
    const auto& v = item.value;
    if (item.type == t::kInteger) return "int:" + std::to_string(std::get<int32_t>(v));
    // A double gets no prefix, so it reads back through the bare KEY=NUMBER form.
    if (item.type == t::kFloat) return FormatNumber(std::get<double>(v));
    if (item.type == t::kUnitFloat) {
        const auto& u = std::get<host::UnitFloat>(v);
        return "unit:" + FormatCode(u.unit) + ":" + FormatNumber(u.value);
    }
    if (item.type == t::kEnumerated) {
        const auto& e = std::get<host::Enumerated>(v);
        // The type 'int ' keeps its blank, or it would read back as the integer form.
        const std::string type = FormatCode(e.type) == "int" ? FourCodeText(e.type) : FormatCode(e.type);
        return type + ":" + FormatCode(e.value);
    }
    if (item.type == t::kText) return "text:" + std::get<std::string>(v);
    if (item.type == t::kBoolean) return std::string("bool:") + (std::get<bool>(v) ? "true" : "false");
    // Class, object, list, reference and alias items print for display only; ParseValue has no
    // form that reads them back.
    if (item.type == t::kClass || item.type == t::kGlobalClass)
        return FormatCode(item.type) + ":" + FormatCode(std::get<host::ClassValue>(v).classCode);
    if (item.type == t::kObject || item.type == t::kGlobalObject) {
        const auto& o = std::get<host::ObjectValue>(v);
        return FormatCode(item.type) + ":" + FormatCode(o.classCode) + FormatItems(o.descriptor->Items());
    }
    if (item.type == t::kList) return "VlLs:" + FormatItems(std::get<host::ListValue>(v)->Items());
    // A reference shows only how many parts it has, e.g. "obj:3 parts".
    if (item.type == t::kReference) return "obj:" + std::to_string(std::get<host::ReferenceValue>(v)->Parts().size()) + " parts";
    if (item.type == t::kAlias || item.type == t::kPath)
        return FormatCode(item.type) + ":" + std::get<host::AliasValue>(v).path;
    // An item type with no form here prints its type code and a question mark.
    return FormatCode(item.type) + ":?";
}

}  // namespace

ItemParse ParseItem(std::string_view text)
{
    // Only the first '=' splits, so the value may hold more: "Nm=text:a=b" is key Nm with text
    // "a=b".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Fail(text, "expected KEY=VALUE");
    std::string why;
    const auto key = ParseCode(text.substr(0, equals), "key", why);
    if (!key) return Fail(text, why);
    return ParseValue(*key, text.substr(equals + 1), text);
}

ItemParse ParseValue(FourCode key, std::string_view value, std::string_view text)
{
    std::string why;
    const size_t colon = value.find(':');
    // A value without a colon can only be the bare double form.
    if (colon == std::string_view::npos) {
        const auto number = ParseNumber(value);
        if (!number) return Fail(text, Echo(value) + " is not a finite decimal number");
        return ItemParse{host::Item{key, host::itemtype::kFloat, *number}, "", ""};
    }
    // Only the first colon picks the form, so "text:a:b" gives the text "a:b".
    const std::string_view form = value.substr(0, colon);
    const std::string_view rest = value.substr(colon + 1);
    if (form == "int") {
        const auto integer = ParseInteger(rest);
        if (!integer) return Fail(text, Echo(rest) + " is not a 32-bit integer");
        return ItemParse{host::Item{key, host::itemtype::kInteger, *integer}, "", ""};
    }
    // The text is taken as written; it may be empty or hold colons.
    if (form == "text") return ItemParse{host::Item{key, host::itemtype::kText, std::string(rest)}, "", ""};
    if (form == "unit") {
        // The second colon separates unit and number: "unit:#Pxl:800" gives unit '#Pxl' and 800.
        const size_t second = rest.find(':');
        if (second == std::string_view::npos) return Fail(text, "expected unit:UNIT:NUMBER");
        const auto unit = ParseCode(rest.substr(0, second), "unit", why);
        if (!unit) return Fail(text, why);
        const std::string_view digits = rest.substr(second + 1);
        const auto number = ParseNumber(digits);
        if (!number) return Fail(text, Echo(digits) + " is not a finite decimal number");
        return ItemParse{host::Item{key, host::itemtype::kUnitFloat, host::UnitFloat{*unit, *number}}, "", ""};
    }
    // Any other prefix is an enumeration type, so "ADSt:AdCH" gives type 'ADSt' and value 'AdCH'.
    const auto type = ParseCode(form, "enumeration type", why);
    if (!type) return Fail(text, why);
    const auto enumValue = ParseCode(rest, "enumeration value", why);
    if (!enumValue) return Fail(text, why);
    return ItemParse{host::Item{key, host::itemtype::kEnumerated, host::Enumerated{*type, *enumValue}}, "", ""};
}

DescriptorParse BuildDescriptor(const std::vector<std::string>& items, bool empty, const ItemTerms* terms)
{
    // --empty asks for an empty descriptor, so any items alongside it contradict it.
    if (empty && !items.empty()) return {std::nullopt, "--empty cannot be combined with items", {}};
    // No items and no --empty give no descriptor and no error, which callers must tell apart from
    // a failure.
    if (items.empty() && !empty) return {std::nullopt, "", {}};
    host::Descriptor descriptor;
    std::vector<std::string> warnings;
    for (const auto& text : items) {
        ItemParse parsed = terms ? terms->Read(text) : ParseItem(text);
        // The first bad item ends the build; warnings gathered so far are dropped with it.
        if (!parsed.item) return {std::nullopt, parsed.error, {}};
        if (!parsed.warning.empty()) warnings.push_back(parsed.warning);
        descriptor.Put(parsed.item->key, parsed.item->type, std::move(parsed.item->value));
    }
    return {std::move(descriptor), "", std::move(warnings)};
}

std::string FormatNumber(double value)
{
    char buffer[64];
    // std::to_chars without a format gives the shortest text that reads back as the same double,
    // e.g. 20.0 gives "20" and 0.1 gives "0.1". 64 characters is more than any double needs.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string FormatItem(const host::Item& item) { return FormatCode(item.key) + "=" + FormatValue(item); }

}  // namespace kestrow::cli
