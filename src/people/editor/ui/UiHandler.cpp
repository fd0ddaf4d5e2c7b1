#include "people/editor/ui/UiHandler.h"

#include "people/editor/look/JsonHandler.h"

namespace atrium::editor {

namespace {

void DestroyChildren(const Ref<scene::Node>& row) {
    if (!row) return;
    for (const Ref<scene::Node>& child : std::vector(row->Children())) {
        if (child) child->Destroy();
    }
}

}  // namespace

Ref<UiHandler>& UiHandler::Instance() {
    return Slot<Ref<UiHandler>>();
}

void UiHandler::OnCreate() {
    if (!Instance()) Instance() = this;
}

void UiHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
}

void UiHandler::GenerateConfigPanel(const std::string& category) {
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (container) container->SetActive(false);
    }
    const auto show = [&](std::string_view name) {
        for (const Ref<scene::Node>& container : elementContainerList) {
            if (container && container->name == name) container->SetActive(true);
        }
    };
    static constexpr std::string_view kBodyParts[] = {"Skin", "Hair", "Head", "Face", "Body"};
    if (std::ranges::find(kBodyParts, category) == std::end(kBodyParts)) return show(category);
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!json) return;
    for (const BodyPart& part : json->declarationObject.bodyParts) {
        if (part.NameLabel != category) continue;
        for (const Category& group : part.category) {
            for (const Short& control : group.shorts) show(control.srt);
        }
        return;
    }
}

void UiHandler::GenerateAvatarPrefabPanel(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                                          const model::AvatarPreset& look) {
    if (!avatarPresetContainer) return;
    scene::Node& button = avatarPresetContainer->AddChild(valueStr);
    if (avatarPresetButton) avatarPresetButton(button, valueStr, std::move(valueImg), look);
}

void UiHandler::ResetAvatarPrefabPanel() {
    DestroyChildren(avatarPresetContainer);
}

void UiHandler::ResetIdentityPrefabPanel() {
    DestroyChildren(avatarIdentityContainer);
}

void UiHandler::ResetStylePrefabPanel() {
    DestroyChildren(avatarStyleContainer);
}

void UiHandler::ListFields(Fields&) {}

}  // namespace atrium::editor
