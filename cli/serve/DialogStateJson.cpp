#include "serve/DialogStateJson.h"

#include "DialogRun.h"

namespace kestrow::serve {

nlohmann::ordered_json DialogStateJson(const host::Dialog& dialog)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : dialog.Items()) {
        if (item->Id() == -1) continue;
        nlohmann::ordered_json json = cli::DialogItemJson(*item);
        const host::DialogRect& rect = item->Layout().bounds;
        json["rect"] = {rect.x, rect.y, rect.width, rect.height};
        if (item->Layout().isDefault) json["default"] = true;
        if (const host::ItemList* list = item->List()) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::array();
            for (size_t i = 0; i < list->Size(); ++i) entries.push_back(list->At(i).text);
            json["entries"] = std::move(entries);
        }
        items.push_back(std::move(json));
    }
    return {
        {"name", dialog.Name()},
        {"resource", dialog.ResourceId()},
        {"caption", dialog.Caption()},
        {"size", {dialog.Width(), dialog.Height()}},
        {"items", std::move(items)},
    };
}

}  // namespace kestrow::serve
