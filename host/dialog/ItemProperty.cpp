/*
 * Converts dialog item properties between their names and text forms, and checks them against
 * expected text. ItemPropertyName and ItemPropertyNamed map each property to and from its name,
 * ignoring case when reading a name. ItemPropertyText writes an item's current value as text.
 * ItemPropertyIs compares an item with a written value. For an item with a list, Text and Value
 * follow the list's active entry instead of the item's own text and on/off value.
 */
#include "dialog/ItemProperty.h"
#include "model/AsciiCase.h"

#include <algorithm>
#include <cstdlib>

namespace kestrow::host {
namespace {

// Accepts four spellings each way in any ASCII case, so "Yes" gives true and "OFF" gives false;
// anything else, including empty text, gives nullopt.
std::optional<bool> BooleanFrom(const std::string& text)
{
    const std::string word = AsciiLower(text);
    if (word == "1" || word == "on" || word == "true" || word == "yes") return true;
    if (word == "0" || word == "off" || word == "false" || word == "no") return false;
    return std::nullopt;
}

// Reads base ten and needs the whole text to be used: "12" gives 12, while "12a" and "" give
// nullopt.
std::optional<long> IntegerFrom(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

// Gives the active entry's position in the item's list, or -1 when the item has no list or no
// entry is active.
int32_t ChosenIndex(const DialogItem& item)
{
    const ItemList* list = item.List();
    return list && list->Active() ? list->IndexOf(*list->Active()) : -1;
}

}  // namespace

const char* ItemPropertyName(ItemProperty property)
{
    switch (property) {
    case ItemProperty::Text: return "text";
    case ItemProperty::Enabled: return "enabled";
    case ItemProperty::Value: return "value";
    case ItemProperty::Picture: return "picture";
    case ItemProperty::SelectedPicture: return "selectedPicture";
    case ItemProperty::DisabledPicture: return "disabledPicture";
    }
    // Reached only for a value outside the enumeration; it falls back to the text property's name.
    return "text";
}

std::optional<ItemProperty> ItemPropertyNamed(const std::string& name)
{
    const ItemProperty all[] = {ItemProperty::Text, ItemProperty::Enabled, ItemProperty::Value,
                                ItemProperty::Picture, ItemProperty::SelectedPicture, ItemProperty::DisabledPicture};
    for (ItemProperty property : all)
        if (SameIgnoringCase(ItemPropertyName(property), name)) return property;
    return std::nullopt;
}

std::string ItemPropertyText(const DialogItem& item, ItemProperty property)
{
    switch (property) {
    case ItemProperty::Text:
        // A list item reports its active entry's text, or empty text when no entry is active.
        if (item.List()) return item.List()->Active() ? item.List()->Active()->text : "";
        return item.text;
    case ItemProperty::Enabled: return item.enabled ? "true" : "false";
    case ItemProperty::Value:
        // For example, a list whose third entry is active gives "2", and a list with nothing
        // chosen gives "-1".
        if (item.List()) return std::to_string(ChosenIndex(item));
        return item.value ? "on" : "off";
    case ItemProperty::Picture: return std::to_string(item.pictureId);
    case ItemProperty::SelectedPicture: return std::to_string(item.selectedPictureId);
    case ItemProperty::DisabledPicture: return std::to_string(item.disabledPictureId);
    }
    return "";
}

bool ItemPropertyIs(const DialogItem& item, ItemProperty property, const std::string& expected)
{
    switch (property) {
    case ItemProperty::Text: return ItemPropertyText(item, property) == expected;
    case ItemProperty::Enabled: {
        const auto wanted = BooleanFrom(expected);
        // An expected value that cannot be read as a boolean never matches.
        return wanted && *wanted == item.enabled;
    }
    case ItemProperty::Value: {
        if (item.List()) {
            const auto wanted = IntegerFrom(expected);
            return wanted && *wanted == ChosenIndex(item);
        }
        const auto wanted = BooleanFrom(expected);
        return wanted && *wanted == item.value;
    }
    // Picture numbers are compared after the expected text is parsed and printed again, so "007"
    // matches picture 7 while "7x" matches nothing.
    default: {
        const auto wanted = IntegerFrom(expected);
        return wanted && std::to_string(*wanted) == ItemPropertyText(item, property);
    }
    }
}

}  // namespace kestrow::host
