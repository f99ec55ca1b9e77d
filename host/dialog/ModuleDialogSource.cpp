/*
 * Turns a module's dialog resources into DialogTemplate values and serves dialogs and icons by
 * number. Open loads the module's resources once and keeps them in the new source. Find looks up
 * the US English dialog resource with a given number, parses it, and converts it with
 * TemplateFromResource. FindIcon passes icon lookups to LoadModuleIcon. Open reports a failure
 * through its error argument and returns null, while Find lets any ResourceError from parsing
 * reach its caller.
 */
#include "dialog/ModuleDialogSource.h"

#include "resources/DialogControlKind.h"
#include "resources/ResourceError.h"

namespace kestrow::host {
namespace {

namespace res = kestrow::resources;

// Both push-button styles become Button, and the default one is marked later through isDefault.
// Popup lists and combo boxes both become Popup. Every other kind becomes Other.
ItemKind KindFor(res::ControlKind kind)
{
    switch (kind) {
    case res::ControlKind::PushButton:
    case res::ControlKind::DefaultPushButton: return ItemKind::Button;
    case res::ControlKind::CheckBox: return ItemKind::Checkbox;
    case res::ControlKind::RadioButton: return ItemKind::Radio;
    case res::ControlKind::GroupFrame: return ItemKind::Group;
    case res::ControlKind::Label: return ItemKind::Text;
    case res::ControlKind::EditField: return ItemKind::Edit;
    case res::ControlKind::PopupList:
    case res::ControlKind::ComboBox: return ItemKind::Popup;
    case res::ControlKind::PictureButton: return ItemKind::PictureButton;
    default: return ItemKind::Other;
    }
}

// Any alignment that is not centred or right becomes left.
TextAlign AlignFor(res::TextAlignment alignment)
{
    switch (alignment) {
    case res::TextAlignment::Centre: return TextAlign::Centre;
    case res::TextAlignment::Right: return TextAlign::Right;
    default: return TextAlign::Left;
    }
}

}  // namespace

DialogTemplate TemplateFromResource(const res::DialogResource& dialog, int32_t resourceId)
{
    DialogTemplate out;
    out.resourceId = resourceId;
    // The caption is used both as the template's name and as its caption.
    out.name = dialog.caption;
    out.caption = dialog.caption;
    out.width = dialog.width;
    out.height = dialog.height;
    // When the resource has no font, the template keeps its default of 8 points and an empty
    // typeface.
    if (dialog.hasFont) {
        out.fontPoints = dialog.font.pointSize;
        out.typeface = dialog.font.typeface;
    }
    for (const res::DialogResourceItem& item : dialog.items) {
        const res::ControlKind kind = res::KindOf(item);
        DialogItemTemplate made{item.id, KindFor(kind), item.TextOrNumber()};
        // An item is enabled unless its style has the disabled bit set.
        made.enabled = (item.style & res::kStyleDisabled) == 0;
        made.bounds = DialogRect{item.x, item.y, item.width, item.height};
        made.startsGroup = item.StartsGroup();
        made.tabStop = item.TabStop();
        // Only a DefaultPushButton is marked as the default, even though KindFor maps it to a
        // plain Button.
        made.isDefault = kind == res::ControlKind::DefaultPushButton;
        made.border = (item.style & res::kStyleBorder) != 0;
        made.align = AlignFor(res::AlignmentOf(item));
        out.items.push_back(std::move(made));
    }
    return out;
}

std::shared_ptr<ModuleDialogSource> ModuleDialogSource::Open(const std::string& path, std::string& error)
{
    try {
        // Only a ResourceError is caught here; any other exception passes to the caller.
        return std::make_shared<ModuleDialogSource>(res::OpenModuleResources(path));
    } catch (const res::ResourceError& failure) {
        // The caller receives the reason text together with a null source.
        error = failure.what();
        return nullptr;
    }
}

std::optional<DialogTemplate> ModuleDialogSource::Find(int32_t resourceId) const
{
    // Resource numbers are 16-bit, so 16000 is looked up, while -1 or 70000 give nullopt without a
    // search.
    if (resourceId < 0 || resourceId > 0xFFFF) return std::nullopt;
    const res::ResourceId name(static_cast<uint16_t>(resourceId));
    // Only the US English copy of the dialog is searched for.
    const auto bytes = module_->Find(res::types::kDialog, name, res::kLanguageEnglishUS);
    if (!bytes) return std::nullopt;
    const res::DialogResource dialog =
        res::ParseDialogResource(res::ByteView(bytes->data(), bytes->size()), "dialog " + std::to_string(resourceId));
    return TemplateFromResource(dialog, resourceId);
}

std::optional<res::Icon> ModuleDialogSource::FindIcon(int32_t iconId) const
{
    // Unlike dialogs, icon number 0 is refused as well.
    if (iconId <= 0 || iconId > 0xFFFF) return std::nullopt;
    return res::LoadModuleIcon(*module_, static_cast<uint16_t>(iconId), res::kLanguageEnglishUS);
}

}  // namespace kestrow::host
