/*
 * Turns touches, keys and mouse moves into the numbers that move and turn an avatar. The joystick
 * captures one finger, converts its distance from the centre into a value from -1 to 1 per axis,
 * and moves its picture along. The character and camera inputs read that value or the Input axes,
 * depending on their input type, which also switches the joystick on or off. Joystick sizes and
 * offsets are shares of the screen, with y counted from the top.
 */
#include "world/interaction/walker/AvatarInput.h"

#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/xr/Input.h"

namespace atrium::interaction {

using xr::Input;

namespace {

constexpr float kStickTurnRate = 20;

}  // namespace

void VirtualJoystick::OnStart() {
    namespace theme = graphics::theme;
    // Has to come before _place, which builds the rectangle from the width and height set here.
    _measure();
    auto onScreen = [](graphics::Renderer& renderer, int order) {
        renderer.onScreen = true;
        renderer.sortingOrder = order;
    };
    // A unit picture, which `_place` stretches over the joystick's rectangle.
    _image = GetNode().AddChild("Image");
    if (texture) {
        onScreen(theme::AddPicture(*_image, "Picture", {1, 1}, texture), 0);
    } else {
        onScreen(theme::AddShape(*_image, "Ring", graphics::shapes::Ring(0.42f, 0.5f),
                                 theme::Translucent(theme::kPaper.WithAlpha(0.7f))),
                 0);
        onScreen(theme::AddShape(*_image, "Pad", graphics::shapes::Disc(0.42f),
                                 theme::Translucent(theme::kCharcoal.WithAlpha(0.35f))),
                 0);
        onScreen(theme::AddShape(*_image, "Thumb", graphics::shapes::Disc(0.2f),
                                 theme::Translucent(theme::kBrightTeal.WithAlpha(0.85f))),
                 1);
    }
    _place();
    _show(IsEnabled());
}

// Sizes are shares of the screen width, so the vertical ones are scaled by the aspect ratio to
// cover equal pixels. On 1280 x 720 an amplitude of 0.08 is 102.4 pixels across; the vertical
// share becomes 0.142, again 102.4 pixels.
void VirtualJoystick::_measure() {
    Vec2 screen = graphics::Screen::Current().Size();
    float pictureAspect = texture && texture->Height() > 0 ? float(texture->Width()) / float(texture->Height()) : 1;
    screenWidth = size;
    screenHeight = size * (screen.x / screen.y) / pictureAspect;
    screenAmplitudeX = amplitude;
    screenAmplitudeY = amplitude * (screen.x / screen.y);
}

void VirtualJoystick::_show(bool visible) {
    // The joystick can be disabled before OnStart has made the picture.
    if (_image) _image->SetActive(visible);
}

void VirtualJoystick::_place() {
    Vec2 screen = graphics::Screen::Current().Size();
    joystickRect = {(displayOffsetX + positionX - size / 2) * screen.x,
                    (displayOffsetY + positionY - screenHeight / 2) * screen.y, screenWidth * screen.x,
                    screenHeight * screen.y};
    // The rectangle is set even without a picture, because OnUpdate tests touches against it.
    if (!_image) return;
    // The drawing counts pixels from the lower left.
    _image->SetLocalPosition({joystickRect.Center().x, screen.y - joystickRect.Center().y, 0});
    _image->SetLocalScale(Vec3(joystickRect.width, joystickRect.height, 1));
}

void VirtualJoystick::_followThumb(Vec2 pixels) {
    Vec2 screen = graphics::Screen::Current().Size();
    displayOffsetX = Clamp(pixels.x / screen.x - positionX, -screenAmplitudeX, screenAmplitudeX);
    displayOffsetY = Clamp(pixels.y / screen.y - positionY, -screenAmplitudeY, screenAmplitudeY);
    // A dead zone of 1 or more would make the divisor below zero or negative, so the values are
    // left as they are.
    if (deadZone >= 1) return;
    // Rescales what lies beyond the dead zone to run from 0 to 1 and keeps the sign. With a dead
    // zone of 0.1, a share of -0.55 gives -0.5. Each axis is treated alone, so a diagonal can
    // reach 1 on both.
    auto value = [this](float offset, float reach) {
        float share = reach > 0 ? offset / reach : 0;
        return (share < 0 ? -1.f : 1.f) * Clamp((std::abs(share) - deadZone) / (1 - deadZone), 0, 1);
    };
    valX = value(displayOffsetX, screenAmplitudeX);
    valY = value(displayOffsetY, screenAmplitudeY);
}

void VirtualJoystick::OnUpdate() {
    Vec2 screen = graphics::Screen::Current().Size();
    auto fromTop = [&](Vec2 position) { return Vec2(position.x, screen.y - position.y); };
    const std::vector<xr::Touch>& touches = Input::Current().Touches();
    _containsTouch = false;
    for (const xr::Touch& touch : touches) {
        if (touch.id == _cachedFingerId) {
            _containsTouch = true;
            break;
        }
        // An id of -1 means that no finger is held. Only a touch that begins inside the rectangle
        // is taken, so a finger sliding in from outside is ignored, as are further fingers while
        // one is held.
        if (_cachedFingerId == -1 && touch.stage == xr::Touch::Stage::Began &&
            joystickRect.Contains(fromTop(touch.position))) {
            _cachedFingerId = touch.id;
            _isPressing = _containsTouch = true;
            _startTime = Time::Now();
        }
    }
    if (_cachedFingerId != -1 && !_containsTouch) {
        _isPressing = false;
        _cachedFingerId = -1;
    } else if (_cachedFingerId != -1 && _isPressing) {
        // The search cannot fail, since _containsTouch was set from this same list.
        auto touch = std::ranges::find(touches, _cachedFingerId, &xr::Touch::id);
        _touchPosition = fromTop(touch->position);
        _followThumb(_touchPosition);
    }
    // Tested separately from the branch above, so that a lifted finger zeroes the value and
    // offsets in the same frame, before _place moves the picture back.
    if (_cachedFingerId == -1) {
        displayOffsetX = displayOffsetY = valX = valY = 0;
        _touchPosition = {};
        _value = {};
    } else {
        _value = {valX, valY};
    }
    _place();
}

// Lets go of the finger and clears the value, so that nobody reads an old deflection from a
// disabled joystick. The offsets are zeroed before _place, which returns the rectangle to its
// resting position.
void VirtualJoystick::OnDisable() {
    _cachedFingerId = -1;
    _isPressing = false;
    displayOffsetX = displayOffsetY = valX = valY = 0;
    _value = {};
    _place();
    _show(false);
}

namespace {

/// Keeps the type, then switches the joystick for the ones it knows.
template <class Type>
void SwitchInput(Type& stored, Type type, VirtualJoystick* joystick) {
    stored = type;
    // Thrown after the type is stored and before the joystick is touched, so a caller that catches
    // it finds the new type with the old joystick state.
    if (type != Type::Keyboard && type != Type::Thumbstick) throw std::out_of_range("type");
    if (joystick) joystick->SetEnabled(type == Type::Thumbstick);
}

float MovementAxis(std::string_view axis, bool raw) {
    return raw ? Input::Current().Axis(axis) : Input::Current().SmoothedAxis(axis);
}

}  // namespace

void AvatarCharacterInput::SetInputType(InputTypeEnum type) {
    SwitchInput(inputType, type, joystickMove.Get());
}

float AvatarCharacterInput::GetHorizontalMovementInput() const {
    // Raw thumbstick input needs joystickMove to be set. Every other combination reads the key
    // axes, raw only for Keyboard with useRawInput, so an eased thumbstick gives the smoothed
    // keys.
    if (inputType == InputTypeEnum::Thumbstick && useRawInput) return joystickMove->Value().x;
    return MovementAxis(horizontalInputAxis, useRawInput && inputType == InputTypeEnum::Keyboard);
}

float AvatarCharacterInput::GetVerticalMovementInput() const {
    // The joystick's y grows downward, so it is negated to make a thumb pushed up count as
    // forward.
    if (inputType == InputTypeEnum::Thumbstick && useRawInput) return -joystickMove->Value().y;
    return MovementAxis(verticalInputAxis, useRawInput && inputType == InputTypeEnum::Keyboard);
}

bool AvatarCharacterInput::IsJumpKeyPressed() const {
    // Stays true for as long as the key is down, so a jump per press needs the caller to notice
    // the change.
    return Input::Current().IsHeld(jumpKey);
}

void AvatarCameraInput::SetInputType(InputTypeEnum type) {
    SwitchInput(inputType, type, joystickLook.Get());
}

float AvatarCameraInput::_turn(int stickAxis, std::string_view mouseAxis, bool negate) const {
    // The stick's deflection already serves as a turning speed, so it skips the click, time and
    // negate handling that the mouse needs.
    if (inputType == InputTypeEnum::Thumbstick)
        return joystickLook->Value()[stickAxis] * kStickTurnRate * mouseInputMultiplier;
    if (clickToLook && !Input::Current().IsHeld(xr::MouseButton::Left)) return 0;
    // Guards the division below and stops mouse look while time stands still.
    if (Time::Scale() <= 0 || Time::Delta() <= 0) return 0;
    // Turns the movement of one frame into a speed: 0.5 over a delta of 0.02 at scale 1 gives 25,
    // and so does 0.5 over 0.01 at scale 0.5.
    float speed = Input::Current().Axis(mouseAxis) / Time::Delta() * Time::Scale();
    return (negate ? -speed : speed) * mouseInputMultiplier;
}

}  // namespace atrium::interaction
