/*
 * Turns JSON text into a descriptor. The text is parsed as ordered nlohmann JSON and the top-level
 * array is read item by item, with each item's type code deciding which fields its value needs.
 * Every reader takes its fields through Fields, which records the names it consumes so that any
 * leftover field can be refused after the item is read. Faults are thrown as Malformed at any
 * depth, and ForEach prefixes each one with the element's position, so a nested failure reads like
 * "item 2: list item 1: no \"value\"". The entry point turns the final message into the returned
 * error.
 */
#include "DescriptorJson.h"

#include "model/ActionList.h"
#include "model/FourCodeText.h"
#include "model/ItemTypes.h"
#include "model/Reference.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kestrow::cli {
namespace {

using json = nlohmann::ordered_json;
namespace t = host::itemtype;

// Objects, lists and references are refused past this depth, which bounds the mutual recursion of
// ReadDescriptor, ReadItem and ReadValue.
constexpr int kMaxDepth = 32;

// What is wrong with the JSON; the reader's entry point turns it into the error text.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Integer, unsigned, floating and binary kinds all fall to the default branch and read as "a
// number".
const char* JsonTypeWords(const json& value)
{
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::discarded: return "nothing";
    default: return "a number";
    }
}

// The fields of one item object, read once each; whatever is left unread is
// a field the item's type does not have.
class Fields {
public:
    explicit Fields(const json& object) : object_(object) {}

    // Returns the field and marks it read. An absent field throws, so every call to Need names a
    // required field.
    const json& Need(const char* name)
    {
        const auto found = object_.find(name);
        if (found == object_.end()) throw Malformed(std::string("no \"") + name + "\"");
        read_.push_back(name);
        return *found;
    }

    // Compares each present field with the names already read by linear search, and throws on the
    // first one that was never asked for. Call it only after everything the item's type needs has
    // been read, or a legitimate field is refused.
    void CheckNoOthers() const
    {
        for (const auto& [name, value] : object_.items()) {
            bool known = false;
            for (const std::string& read : read_) known = known || read == name;
            if (!known) throw Malformed("unexpected field \"" + name + "\"");
        }
    }

private:
    const json& object_;
    std::vector<std::string> read_;
};

std::string Expected(const char* field, const char* what, const json& value)
{
    return std::string("\"") + field + "\" must be " + what + ", not " + JsonTypeWords(value);
}

// Accepts exactly "0x" followed by eight hex digits of either case, folding in four bits per
// digit. For example, "0x0000000A" gives 10, while a shorter hex text or any non-hex character
// gives nullopt.
std::optional<FourCode> HexCode(const std::string& text)
{
    if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    uint32_t code = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        code = (code << 4) | static_cast<uint32_t>(digit);
    }
    return code;
}

FourCode Code(Fields& fields, const char* field)
{
    const json& value = fields.Need(field);
    if (!value.is_string()) throw Malformed(Expected(field, "a four-character code", value));
    const auto& text = value.get_ref<const std::string&>();
    // The printable form is tried first, so the hex form is reached only when the text is not a
    // valid printable code.
    if (const auto code = host::FourCodeFromText(text)) return *code;
    if (const auto code = HexCode(text)) return *code;
    throw Malformed(std::string("\"") + field + "\" is no four-character code: " + json(text).dump());
}

double Number(Fields& fields, const char* field)
{
    const json& value = fields.Need(field);
    // Integers are accepted too and converted to double; a value that is not finite after
    // conversion is refused.
    if (!value.is_number()) throw Malformed(Expected(field, "a number", value));
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw Malformed(std::string("\"") + field + "\" is not a finite number");
    return number;
}

int32_t Integer(Fields& fields, const char* field)
{
    const json& value = fields.Need(field);
    // Unsigned JSON integers need only the upper bound, so 3000000000 is refused. Signed ones are
    // checked against both bounds, so -2147483648 passes and -2147483649 does not.
    if (!value.is_number_integer()) throw Malformed(Expected(field, "a whole number", value));
    if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}
                                   : value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                         value.get<int64_t>() > std::numeric_limits<int32_t>::max())
        throw Malformed(std::string("\"") + field + "\" does not fit in 32 bits: " + value.dump());
    // Both kinds are in range after the check, so reading through int64 and narrowing loses
    // nothing.
    return static_cast<int32_t>(value.get<int64_t>());
}

std::string Text(Fields& fields, const char* field)
{
    const json& value = fields.Need(field);
    if (!value.is_string()) throw Malformed(Expected(field, "a text", value));
    return value.get<std::string>();
}

const json& Array(Fields& fields, const char* field)
{
    const json& value = fields.Need(field);
    if (!value.is_array()) throw Malformed(Expected(field, "an array", value));
    return value;
}

// ReadValue, ReadItem and ReadDescriptor call one another for objects and lists, so these are
// declared ahead.
host::Descriptor ReadDescriptor(const json& items, int depth);
host::Item ReadItem(const json& entry, bool keyed, int depth);

// Reads each element with `read`, naming the element in what goes wrong.
template <typename Read>
void ForEach(const json& array, const char* what, Read read)
{
    // The index counts from 1 in messages. Only Malformed is caught and rethrown with the
    // element's prefix; other exceptions pass through unchanged.
    size_t index = 0;
    for (const json& element : array) {
        ++index;
        try {
            read(element);
        } catch (const Malformed& error) {
            throw Malformed(std::string(what) + " " + std::to_string(index) + ": " + error.what());
        }
    }
}

host::Reference ReadReference(const json& parts)
{
    host::Reference reference;
    ForEach(parts, "part", [&](const json& part) {
        if (!part.is_object()) throw Malformed(std::string("must be an object, not ") + JsonTypeWords(part));
        Fields fields(part);
        // The form and the class are both read before the form is checked, so a missing class is
        // reported even when the form is unknown.
        const std::string form = Text(fields, "form");
        const FourCode classCode = Code(fields, "class");
        if (form == "property") {
            reference.AddProperty(classCode, Code(fields, "key"));
        } else if (form == "enumerated") {
            // Reading into a local fixes the order in which missing fields are reported, because
            // the order in which function arguments are evaluated is unspecified in C++.
            const FourCode type = Code(fields, "enumType");
            reference.AddEnumerated(classCode, type, Code(fields, "value"));
        } else {
            throw Malformed("\"form\" must be \"property\" or \"enumerated\", not " + json(form).dump());
        }
        fields.CheckNoOthers();
    });
    return reference;
}

// Dispatches on the item's type code. Each branch reads only the fields that type owns and leaves
// the rest for CheckNoOthers to refuse.
host::Value ReadValue(FourCode type, Fields& fields, int depth)
{
    if (type == t::kInteger) return Integer(fields, "value");
    if (type == t::kFloat) return Number(fields, "value");
    if (type == t::kUnitFloat) {
        // The unit is read first for the same reason: a fixed order of reporting missing fields.
        const FourCode unit = Code(fields, "unit");
        return host::UnitFloat{unit, Number(fields, "value")};
    }
    if (type == t::kEnumerated) {
        const FourCode enumType = Code(fields, "enumType");
        return host::Enumerated{enumType, Code(fields, "value")};
    }
    if (type == t::kBoolean) {
        const json& value = fields.Need("value");
        if (!value.is_boolean()) throw Malformed(Expected("value", "true or false", value));
        return value.get<bool>();
    }
    if (type == t::kText) return Text(fields, "value");
    if (type == t::kClass || type == t::kGlobalClass) return host::ClassValue{Code(fields, "value")};
    if (type == t::kAlias || type == t::kPath) return host::AliasValue{Text(fields, "value")};
    // Scalar types return before this check, so they pass at any depth. Only objects, lists,
    // references and unknown codes are limited.
    if (depth >= kMaxDepth) throw Malformed("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (type == t::kObject || type == t::kGlobalObject) {
        const FourCode classCode = Code(fields, "class");
        // An object's value is itself an array of keyed items, read one level deeper.
        auto object = std::make_shared<const host::Descriptor>(ReadDescriptor(Array(fields, "value"), depth + 1));
        return host::ObjectValue{classCode, std::move(object)};
    }
    if (type == t::kList) {
        auto list = std::make_shared<host::ActionList>();
        ForEach(Array(fields, "value"), "list item", [&](const json& entry) {
            // List entries carry no key (ReadItem gives them 0), so only the type and value go
            // into the list.
            host::Item item = ReadItem(entry, false, depth + 1);
            list->Append(item.type, std::move(item.value));
        });
        return host::ListValue(std::move(list));
    }
    if (type == t::kReference) return std::make_shared<const host::Reference>(ReadReference(Array(fields, "value")));
    throw Malformed("unknown item type " + json(host::FourCodeText(type)).dump());
}

host::Item ReadItem(const json& entry, bool keyed, int depth)
{
    if (!entry.is_object()) throw Malformed(std::string("must be an object, not ") + JsonTypeWords(entry));
    Fields fields(entry);
    // The key is read before the type, so an item missing both reports the missing key.
    const FourCode key = keyed ? Code(fields, "key") : 0;
    const FourCode type = Code(fields, "type");
    host::Value value = ReadValue(type, fields, depth);
    // Called after ReadValue, when every field the type owns has been consumed.
    fields.CheckNoOthers();
    return host::Item{key, type, std::move(value)};
}

host::Descriptor ReadDescriptor(const json& items, int depth)
{
    host::Descriptor descriptor;
    ForEach(items, "item", [&](const json& entry) {
        host::Item item = ReadItem(entry, true, depth);
        // A repeated key is refused rather than overwriting the earlier item, so each key in the
        // result comes from exactly one entry.
        if (descriptor.Has(item.key))
            throw Malformed("key " + json(host::FourCodeText(item.key)).dump() + " is given twice");
        descriptor.Put(item.key, item.type, std::move(item.value));
    });
    return descriptor;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutPrefix(const std::string& message)
{
    // Searches for the last "] " that starts at or before the first blank, and strips through it
    // only when the message begins with '['. For example, "[json.exception.parse_error.101] parse
    // error at ..." becomes "parse error at ...", and any other message is returned whole.
    const size_t end = message.rfind("] ", message.find(' '));
    return message.rfind('[', 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

}  // namespace

DescriptorRead DescriptorFromJson(std::string_view text)
{
    json document;
    try {
        // Any nlohmann exception during parsing becomes a "not JSON" error with the library's
        // prefix removed.
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        return {std::nullopt, "not JSON: " + WithoutPrefix(error.what())};
    }
    if (!document.is_array())
        return {std::nullopt, std::string("must be an array of items, not ") + JsonTypeWords(document)};
    try {
        // The top-level items start at depth 0.
        return {ReadDescriptor(document, 0), ""};
    } catch (const Malformed& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace kestrow::cli
