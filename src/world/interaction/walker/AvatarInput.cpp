#include "world/interaction/walker/AvatarInput.h"

#include "platform/graphics/Screen.h"
#include "platform/xr/Input.h"

namespace atrium::interaction {

using xr::Input;

namespace {

constexpr float kStickTurnRate = 20;

}  // namespace

void VirtualJoystick::OnUpdate() {
    Vec2 screen = graphics::Screen::Current().Size();
    std::optional<int> finger = std::exchange(_cachedFingerId, {});
    _value = {};
    for (const xr::Touch& touch : Input::Current().Touches()) {
        Vec2 offset =
            (Vec2(touch.position.x, screen.y - touch.position.y) - Vec2(positionX, positionY) * screen) / screen.x;
        bool landsOnIt =
            touch.stage == xr::Touch::Stage::Began && std::max(std::abs(offset.x), std::abs(offset.y)) <= size / 2;
        if (finger ? touch.id != *finger : !landsOnIt) continue;
        _cachedFingerId = touch.id;
        if (deadZone < 1)
            _value =
                glm::sign(offset) * glm::clamp((glm::abs(offset) / amplitude - deadZone) / (1 - deadZone), 0.f, 1.f);
        return;
    }
}

void VirtualJoystick::OnDisable() {
    _cachedFingerId.reset();
    _value = {};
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
