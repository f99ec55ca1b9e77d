/*
 * Turns a running dialog into the JSON the page draws. Items with an id get the full
 * cli::DialogItemJson entry plus their bounds, layout flags and popup entries. Items with id -1 go
 * to a separate labels list with only kind, text and rect.
 */
#include "serve/DialogStateJson.h"

#include "DialogRun.h"

namespace kestrow::serve {

nlohmann::ordered_json DialogStateJson(const host::Dialog& dialog)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Items the module never addresses (captions of fields, group frames) are
    // only drawn: their kind, text and place.
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    for (const auto& item : dialog.Items()) {
        // Id -1 items land only in labels, never in items.
        if (item->Id() == -1) {
            const host::DialogRect& rect = item->Layout().bounds;
            const nlohmann::ordered_json json = cli::DialogItemJson(*item);
            labels.push_back({{"kind", json.value("kind", "")},
                              {"text", json.value("text", "")},
                              {"rect", {rect.x, rect.y, rect.width, rect.height}}});
            continue;
        }
        nlohmann::ordered_json json = cli::DialogItemJson(*item);
        const host::DialogRect& rect = item->Layout().bounds;
        // Rect is [x, y, width, height] in the template's dialog units, in the same order labels
        // use.
        json["rect"] = {rect.x, rect.y, rect.width, rect.height};
        // Flags are written only when true, so an absent key means false.
        if (item->Layout().isDefault) json["default"] = true;
        if (item->Layout().startsGroup) json["group"] = true;
        if (item->Layout().tabStop) json["tabStop"] = true;
        if (const host::ItemList* list = item->List()) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::array();
            // Only each entry's text is sent, in list order.
            for (size_t i = 0; i < list->Size(); ++i) entries.push_back(list->At(i).text);
            json["entries"] = std::move(entries);
        }
        items.push_back(std::move(json));
    }
    // ordered_json keeps these keys in the order written here.
    return {
        {"name", dialog.Name()},
        {"resource", dialog.ResourceId()},
        {"caption", dialog.Caption()},
        {"size", {dialog.Width(), dialog.Height()}},
        {"items", std::move(items)},
        {"labels", std::move(labels)},
    };
}

}  // namespace kestrow::serve
