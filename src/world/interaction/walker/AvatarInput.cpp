#include "world/interaction/walker/AvatarInput.h"

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/xr/Input.h"

namespace atrium::interaction {

using xr::Input;

namespace {

constexpr float kStickTurnRate = 20;

}  // namespace

void VirtualJoystick::OnCreate() {
    namespace theme = graphics::theme;
    auto onScreen = [](graphics::Renderer& renderer, int order) {
        renderer.onScreen = true;
        renderer.sortingOrder = order;
    };
    // A unit ring and disc, which `_place` scales to the screen.
    _image = GetNode().AddChild("Image");
    onScreen(theme::AddShape(*_image, "Ring", graphics::shapes::Ring(0.42f, 0.5f),
                             theme::Translucent(theme::kPaper.WithAlpha(0.7f))),
             0);
    onScreen(theme::AddShape(*_image, "Pad", graphics::shapes::Disc(0.42f),
                             theme::Translucent(theme::kCharcoal.WithAlpha(0.35f))),
             0);
    _thumb = _image->AddChild("Thumb");
    onScreen(theme::AddShape(*_thumb, "Disc", graphics::shapes::Disc(0.2f),
                             theme::Translucent(theme::kBrightTeal.WithAlpha(0.85f))),
             1);
    _show(IsEnabled());
}

void VirtualJoystick::_show(bool visible) {
    if (_image) _image->SetActive(visible);
}

void VirtualJoystick::_place(Vec2 thumb) {
    Vec2 screen = graphics::Screen::Current().Size();
    float diameter = size * screen.x;
    // Pixels from the lower left; the settings count from the upper left.
    _image->SetLocalPosition({positionX * screen.x, (1 - positionY) * screen.y, 0});
    _image->SetLocalScale(Vec3(diameter, diameter, 1));
    _thumb->SetLocalPosition({thumb.x * amplitude / size, -thumb.y * amplitude / size, 0});
}

void VirtualJoystick::OnUpdate() {
    Vec2 screen = graphics::Screen::Current().Size();
    std::optional<int> finger = std::exchange(_cachedFingerId, {});
    _value = {};
    Vec2 thumb;
    for (const xr::Touch& touch : Input::Current().Touches()) {
        Vec2 offset =
            (Vec2(touch.position.x, screen.y - touch.position.y) - Vec2(positionX, positionY) * screen) / screen.x;
        bool landsOnIt =
            touch.stage == xr::Touch::Stage::Began && std::max(std::abs(offset.x), std::abs(offset.y)) <= size / 2;
        if (finger ? touch.id != *finger : !landsOnIt) continue;
        _cachedFingerId = touch.id;
        thumb = glm::clamp(offset / amplitude, -1.f, 1.f);
        if (deadZone < 1)
            _value =
                glm::sign(offset) * glm::clamp((glm::abs(offset) / amplitude - deadZone) / (1 - deadZone), 0.f, 1.f);
        break;
    }
    _place(thumb);
}

void VirtualJoystick::OnDisable() {
    _cachedFingerId.reset();
    _value = {};
    _show(false);
}

void AvatarInput::SetInputType(InputTypeEnum type) {
    if (type != InputTypeEnum::Keyboard && type != InputTypeEnum::Thumbstick) throw std::out_of_range("type");
    _inputType = type;
    if (joystick) joystick->SetEnabled(UsesJoystick());
}

float AvatarCharacterInput::GetHorizontalMovementInput() const {
    return UsesJoystick() ? joystick->Value().x : Input::Current().Axis(horizontalInputAxis);
}

float AvatarCharacterInput::GetVerticalMovementInput() const {
    return UsesJoystick() ? -joystick->Value().y : Input::Current().Axis(verticalInputAxis);
}

bool AvatarCharacterInput::IsJumpKeyPressed() const {
    return Input::Current().IsHeld(jumpKey);
}

float AvatarCameraInput::_turn(int stickAxis, std::string_view mouseAxis, bool negate) const {
    if (UsesJoystick()) return joystick->Value()[stickAxis] * kStickTurnRate * mouseInputMultiplier;
    if (Time::Delta() <= 0 || (clickToLook && !Input::Current().IsHeld(xr::MouseButton::Left))) return 0;
    float speed = Input::Current().Axis(mouseAxis) / Time::Delta() * Time::Scale();
    return (negate ? -speed : speed) * mouseInputMultiplier;
}

}  // namespace atrium::interaction
