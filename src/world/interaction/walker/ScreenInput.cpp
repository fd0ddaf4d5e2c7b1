/*
 * Supplies the fixed input profiles for mouse, Xbox and PS4, and the comparison between profiles.
 * Each profile is built at the first call of its function and shared by reference from then on,
 * while a manager's current input starts as a copy of the mouse profile.
 */
#include "world/interaction/walker/ScreenInput.h"

namespace atrium::interaction {

// Name, cross and buttons take no part, so two profiles that differ only in their buttons count as
// equal. Xbox and PS4 differ already at LookX, axis 3 against axis 4.
bool ScreenInputManager::InputAxisObject::operator==(const InputAxisObject& other) const {
    return IsGamePad == other.IsGamePad && MoveX == other.MoveX && MoveY == other.MoveY && LookX == other.LookX &&
           LookY == other.LookY && LeftTrigger == other.LeftTrigger && RightTrigger == other.RightTrigger;
}

const ScreenInputManager::InputAxisObject& ScreenInputManager::Mouse() {
    // Designated initialisers have to follow the order of the fields in the struct. IsGamePad
    // keeps its default of false, and the names left out stay empty.
    static const InputAxisObject mouse{
        .Name = "Mouse", .MoveX = "Horizontal", .MoveY = "Vertical", .LookX = "Mouse X", .LookY = "Mouse Y"};
    return mouse;
}

const ScreenInputManager::InputAxisObject& ScreenInputManager::Xbox() {
    static const InputAxisObject xbox{.Name = "XBOX",
                                      .IsGamePad = true,
                                      .MoveX = "Horizontal",
                                      .MoveY = "Vertical",
                                      .LookX = "joystick axis 3",
                                      .LookY = "joystick axis 4",
                                      .CrossX = "joystick axis 5",
                                      .CrossY = "joystick axis 6",
                                      .LeftTrigger = "joystick axis 8",
                                      .RightTrigger = "joystick axis 9",
                                      .ButtonL1 = "joystick button 4",
                                      .ButtonR1 = "joystick button 5",
                                      .ButtonA = "joystick button 0",
                                      .ButtonB = "joystick button 1",
                                      .ButtonX = "joystick button 2",
                                      .ButtonY = "joystick button 3",
                                      .ButtonOptions = "joystick button 6",
                                      .ButtonMenu = "joystick button 7",
                                      .ButtonUp = "joystick button 0",
                                      .ButtonDown = "joystick button 1",
                                      .ButtonLeft = "joystick button 2",
                                      .ButtonRight = "joystick button 3"};
    return xbox;
}

// The same axis means different things by profile: axis 4 is LookX here but LookY on Xbox, and
// axis 6 is the left trigger here but CrossY there. Cross and buttons stay empty, so a caller has
// to expect empty names.
const ScreenInputManager::InputAxisObject& ScreenInputManager::PS4() {
    static const InputAxisObject ps4{.Name = "PS4",
                                     .IsGamePad = true,
                                     .MoveX = "Horizontal",
                                     .MoveY = "Vertical",
                                     .LookX = "joystick axis 4",
                                     .LookY = "joystick axis 5",
                                     .LeftTrigger = "joystick axis 6",
                                     .RightTrigger = "joystick axis 7"};
    return ps4;
}

}  // namespace atrium::interaction
