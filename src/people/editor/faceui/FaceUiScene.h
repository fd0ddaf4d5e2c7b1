#pragma once

#include "platform/scene/Node.h"

namespace atrium::editor {

/// The face interface around the mirror avatar's face, on its head joint: six shape groups with their dots, the
/// eyebrow choice, eight make-up sliders and the beard's. Returns its root, which carries the `FaceUiManager`.
scene::Node& AddFaceInterface(scene::Node& head);
/// The shape cube that a face dot opens, built on the node it is given.
void BuildShapeCube(scene::Node& node);
/// One eyebrow toggle, with the second renderer that takes the group's colour.
void BuildEyebrowToggle(scene::Node& node);

}  // namespace atrium::editor
