#include "people/avatar/spawn/PlayerHighlighter.h"

#include "foundation/view/camera/LookAtCamera.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::avatar {

namespace theme = graphics::theme;

namespace {

constexpr float kHeightAboveChest = 0.67f, kNameSize = 0.045f, kCaptureSeconds = 0.1f;
constexpr Vec2 kCardSize{0.42f, 0.085f}, kNameBox{0.39f, 0.07f};
constexpr const char* kResetCall = "ResetNametagLayers";

}  // namespace

void AddNametag(scene::Node& avatar, scene::Node& chest) {
    scene::Node& node = avatar.AddChild("Highlighter");
    auto& tag = node.Add<PlayerHighlighter>();
    tag.chest = chest;
    tag.canvas = node.AddChild("Canvas", kUp * kHeightAboveChest);
    auto& turner = tag.canvas->Add<view::LookAtCamera>();
    turner.Flip = true;
    turner.X = turner.Z = false;
    theme::AddCard(*tag.canvas, "Card", kCardSize).castsShadows = false;
    tag.playerName = theme::AddLabel(*tag.canvas, "Name", "", {}, {.size = kNameSize, .box = kNameBox});
    tag.playerName->style.richText = false;
}

void PlayerHighlighter::UpdateName(std::string name) {
    playerName->text = std::move(name);
}

void PlayerHighlighter::Toggle(bool visible) {
    _isInSight = visible;
    _refresh();
}

void PlayerHighlighter::HideNametag() {
    CancelCalls(kResetCall);
    canvas->SetActive(false);
    CallAfter(kResetCall, kCaptureSeconds, {this, &PlayerHighlighter::_refresh});
}

void PlayerHighlighter::ShowNametag() {
    CancelCalls(kResetCall);
    _refresh();
}

void PlayerHighlighter::SetNametagLookAtCamera(Ref<graphics::Camera> camera) {
    if (camera) canvas->Get<view::LookAtCamera>()->mainCamera = camera->GetNode();
}

void PlayerHighlighter::_refresh() {
    canvas->SetActive(_isInSight && rendering::AvatarManager::AreNametagsVisible());
}

}  // namespace atrium::avatar
