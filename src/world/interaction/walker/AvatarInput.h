#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/xr/Key.h"

namespace atrium::interaction {

/// A stick on a touch screen. It follows the finger that came down on it. Down the screen is positive.
class VirtualJoystick : public scene::Component {
public:
    /// In fractions of the screen, from its upper left; the last two of its width.
    float positionX = 0.16f, positionY = 0.8f, size = 0.1f, amplitude = 0.08f;
    float deadZone = 0.1f;

    Vec2 Value() const { return _value; }

private:
    void OnCreate() override;
    void OnEnable() override { _show(true); }
    void OnUpdate() override;
    void OnDisable() override;
    void _show(bool visible);
    /// Draws it on the screen, its thumb where the finger holds it.
    void _place(Vec2 thumb);

    std::optional<int> _cachedFingerId;
    Vec2 _value;
    Ref<scene::Node> _image, _thumb;
};

/// Input from the keyboard and mouse, or from a joystick.
class AvatarInput : public scene::Component {
public:
    enum class InputTypeEnum { Keyboard, Thumbstick };

    Ref<VirtualJoystick> joystick;

    InputTypeEnum InputType() const { return _inputType; }
    /// Also switches the joystick. Throws for an unknown type.
    void SetInputType(InputTypeEnum type);

protected:
    bool UsesJoystick() const { return _inputType == InputTypeEnum::Thumbstick; }

private:
    InputTypeEnum _inputType = InputTypeEnum::Keyboard;
};

class AvatarCharacterInput : public AvatarInput {
public:
    std::string horizontalInputAxis = "Horizontal", verticalInputAxis = "Vertical";
    xr::Key jumpKey = xr::Key::Space;

    float GetHorizontalMovementInput() const;
    float GetVerticalMovementInput() const;
    bool IsJumpKeyPressed() const;
};

class AvatarCameraInput : public AvatarInput {
public:
    bool clickToLook = false;
    std::string mouseHorizontalAxis = "Mouse X", mouseVerticalAxis = "Mouse Y";
    bool invertHorizontalInput = false, invertVerticalInput = false;
    float mouseInputMultiplier = 0.01f;

    float GetHorizontalCameraInput() const { return _turn(0, mouseHorizontalAxis, invertHorizontalInput); }
    float GetVerticalCameraInput() const { return _turn(1, mouseVerticalAxis, !invertVerticalInput); }

private:
    float _turn(int stickAxis, std::string_view mouseAxis, bool negate) const;
};

}  // namespace atrium::interaction
