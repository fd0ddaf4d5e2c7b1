#pragma once

#include "platform/base/Action.h"
#include "platform/scene/Component.h"

// What the buttons of the mirror panel and the face interface stand on: a quad's renderer, its picture, and the
// pressable button whose release they answer.
namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
}

namespace atrium::editor {

/// Calls `onRelease` when `button` is released, once however often it is wired; with `listen` false, no more.
/// An empty button is left alone.
void WireRelease(const Ref<interaction::Button>& button, const Action<>& onRelease, bool listen);

}  // namespace atrium::editor
