#pragma once

#include <memory>

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/xr/Key.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::interaction {

/// A stick on a touch screen. It follows the finger that came down on it, and its picture follows the thumb. Down the
/// screen is positive.
class VirtualJoystick : public scene::Component {
public:
    /// In fractions of the screen, from its upper left: the centre, the width of the picture and how far the thumb
    /// goes, the last two of the screen's width.
    float positionX = 0.16f, positionY = 0.8f, size = 0.1f, amplitude = 0.08f;
    float deadZone = 0.1f;
    /// The picture drawn; without one, a ring with a thumb.
    std::shared_ptr<graphics::Texture> texture;

    /// Taken at the start from the settings, the screen and the picture, in fractions of the screen.
    float screenWidth = 0, screenHeight = 0, screenAmplitudeX = 0, screenAmplitudeY = 0;
    /// Where the picture is drawn, in pixels from the upper left.
    Rect joystickRect;
    float displayOffsetX = 0, displayOffsetY = 0;
    float valX = 0, valY = 0;

    Vec2 Value() const { return _value; }
    float X() const { return valX; }
    float Y() const { return valY; }

private:
    void OnStart() override;
    void OnEnable() override { _show(true); }
    void OnUpdate() override;
    void OnDisable() override;
    void _show(bool visible);
    void _measure();
    void _followThumb(Vec2 pixels);
    void _place();

    Vec2 _value;
    bool _isPressing = false;
    int _cachedFingerId = -1;
    Vec2 _touchPosition;
    bool _containsTouch = false;
    double _startTime = 0;
    Ref<scene::Node> _image;
};

/// Movement from the keyboard's axes, or from a joystick.
class AvatarCharacterInput : public scene::Component {
public:
    enum class InputTypeEnum { Keyboard, Thumbstick };

    Ref<VirtualJoystick> joystickMove;
    std::string horizontalInputAxis = "Horizontal", verticalInputAxis = "Vertical";
    xr::Key jumpKey = xr::Key::Space;
    /// The axes as they stand; else eased.
    bool useRawInput = true;
    InputTypeEnum inputType = InputTypeEnum::Keyboard;

    InputTypeEnum InputType() const { return inputType; }
    /// Also switches the joystick. Throws for an unknown type, which it keeps.
    void SetInputType(InputTypeEnum type);

    float GetHorizontalMovementInput() const;
    float GetVerticalMovementInput() const;
    bool IsJumpKeyPressed() const;
};

/// Turning from the mouse, or from a joystick.
class AvatarCameraInput : public scene::Component {
public:
    enum class InputTypeEnum { Keyboard, Thumbstick };

    bool clickToLook = false;
    Ref<VirtualJoystick> joystickLook;
    InputTypeEnum inputType = InputTypeEnum::Keyboard;
    std::string mouseHorizontalAxis = "Mouse X", mouseVerticalAxis = "Mouse Y";
    bool invertHorizontalInput = false, invertVerticalInput = false;
    float mouseInputMultiplier = 0.01f;

    /// Also switches the joystick. Throws for an unknown type, which it keeps.
    void SetInputType(InputTypeEnum type);

    float GetHorizontalCameraInput() const { return _turn(0, mouseHorizontalAxis, invertHorizontalInput); }
    float GetVerticalCameraInput() const { return _turn(1, mouseVerticalAxis, !invertVerticalInput); }

private:
    float _turn(int stickAxis, std::string_view mouseAxis, bool negate) const;
};

}  // namespace atrium::interaction
