#pragma once

#include "platform/scene/Node.h"

namespace atrium::drawing {

inline constexpr const char* kPen3DTemplate = "Drawing/Pen3D";

/// The pens' components and templates.
void RegisterPens();
/// A pen that draws lines in space: its body, tip and eraser, and the drawing object that is active while it is held.
void BuildPen3D(scene::Node& root);

}  // namespace atrium::drawing
