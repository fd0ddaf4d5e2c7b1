/*
 * Supplies the shared pieces that exhibits are assembled from: a standing panel, text, touch
 * buttons and pictures from storage. A button pairs a visible cap with a trigger box, and the
 * TouchSpot on the same node turns a fingertip's entry into an event. Enabling or disabling that
 * spot also recolours the cap.
 */
#include "app/scenes/developer/Exhibit.h"

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Log.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/net/Http.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/BasicRig.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {
/// A spot that appears around a fingertip was not touched by it.
constexpr double kArmingSeconds = 0.1;
// Height of a panel's middle above the floor, and so also the length of its legs.
constexpr float kPanelHeight = 1.35f;
}  // namespace

// The cap's own colour is kept here, and both later colours are derived from it. Greying the
// current colour instead would fade the cap further with each round.
void TouchSpot::OnCreate() {
    if (cap) _color = cap->GetColor();
}

// The waiting time starts afresh whenever the spot is enabled, not just the first time.
void TouchSpot::OnEnable() {
    _enabledAt = Time::Now();
    if (cap) cap->SetColor(_color);
}

void TouchSpot::OnDisable() {
    if (cap) cap->SetColor(theme::Disabled(_color));
}

void TouchSpot::OnTriggerEnter(physics::Collider& other) {
    // Entering is reported once, so a finger that is dropped here has to leave and come back.
    // Enabled at 12.00 s, the spot ignores an entry at 12.05 s and accepts one at 12.20 s.
    if (Time::Now() - _enabledAt < kArmingSeconds) return;
    if (IsEnabled() && other.GetNode().tag == toolkit::kFingertipTag) OnTouched(other.GetNode().Position());
}

Node& AddExhibitPanel(Node& stand, const std::string& heading, Vec2 size, float x) {
    Node& panel = stand.AddChild(heading, {x, kPanelHeight, 0});
    theme::AddCard(panel, "Card", size);
    theme::AddLabel(panel, "Heading", heading, {-size.x / 2 + 0.04f, size.y / 2 - 0.06f, 0},
                    {.size = 0.04f, .align = Align::Left, .weight = FontWeight::Bold});
    for (float side : {-1.f, 1.f}) {
        float legX = side * (size.x / 2 - 0.1f);
        // Centred half a leg below the panel's middle, the leg reaches from the floor to the
        // middle of the card, 4 cm behind it.
        theme::AddBlock(panel, "Leg", {0.035f, kPanelHeight, 0.035f}, theme::Wood(), {legX, -kPanelHeight / 2, 0.04f});
        theme::AddBlock(panel, "Foot", {0.045f, 0.035f, 0.42f}, theme::Wood(), {legX, 0.018f - kPanelHeight, 0.04f});
    }
    // Laid on the stand, whose origin is on the floor; the panel's origin is 1.35 m higher.
    theme::AddContactShadow(stand, {size.x, 0.6f}, {x, 0, 0.04f}, 0.15f);
    return panel;
}

TouchSpot& AddExhibitButton(Node& panel, const std::string& label, const std::string& icon, Vec2 position, Color color,
                            Vec2 size) {
    theme::ButtonParts parts =
        theme::AddButton(panel, label, {.label = label, .icon = icon, .size = size, .color = color}, {position, 0});
    physics::AddBoxCollider(*parts.root, {size, 0.03f}).SetTrigger();
    auto& spot = parts.root->Add<TouchSpot>();
    spot.cap = parts.cap;
    return spot;
}

TextRenderer& AddExhibitText(Node& panel, std::string name, std::string text, Vec2 box, Vec2 position, float size) {
    return theme::AddLabel(panel, std::move(name), std::move(text), {position, 0},
                           {.size = size, .align = Align::Left, .box = box, .verticalAlign = VerticalAlign::Top});
}

// The path is taken by value because the coroutine still needs it after waiting, when a caller's
// string may be gone.
Task<std::shared_ptr<Texture>> LoadStoragePicture(std::string path) {
    net::Response answer =
        co_await net::Send({.url = model::AppConfig::StorageUrl() + "/" + path, .timeoutSeconds = 15});
    if (answer.IsSuccess()) {
        try {
            // Awaited inside the try block, so that an ImageError thrown while the picture is
            // decoded is caught here and does not reach the caller.
            co_return co_await Texture::Load(ToBytes(answer.body));
        } catch (const ImageError& error) {
            Log::Warning("The picture {} is unreadable: {}", path, error.what());
        }
    } else {
        Log::Warning("The picture {} did not come: {}", path, answer.Error());
    }
    co_return Texture::Grey();
}

}  // namespace atrium::scenes
