#pragma once

#include <memory>

#include "platform/scene/Node.h"

namespace atrium::graphics {
class Mesh;
}

namespace atrium::drawing {

class KeyboardLayoutController;

inline constexpr const char* kKeyboardTemplate = "Drawing/Keyboard";
/// The pitch of the keys, in metres.
inline constexpr float kKeyPitch = 0.034f;

/// The caps of the keys, as the layout controller names them: a rounded cap one key deep, as wide as the key.
void MakeKeyMeshes(KeyboardLayoutController& layouts);
/// The keyboard: a tray of keys named by their codes, an address line, the layouts "de", "us" and "gb". Its keys
/// lie in a frame turned a quarter about y, so that the keyboard looks along the user's left, as its placing
/// expects.
void BuildKeyboard(scene::Node& root);

void RegisterKeyboard();

}  // namespace atrium::drawing
