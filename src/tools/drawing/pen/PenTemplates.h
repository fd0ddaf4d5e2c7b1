#pragma once

#include "platform/scene/Node.h"

namespace atrium::drawing {

class VRDraw;
class VRDrawOptionsPanel;

inline constexpr const char* kPen3DTemplate = "Drawing/Pen3D";
/// The same pen, as tool boxes hand it out.
inline constexpr const char* kHandPenTemplate = "TOOL_Pen";

/// The pens' components and templates.
void RegisterPens();
/// A pen that draws lines in space: its body, tip and eraser, and the drawing object that is active while it is held.
void BuildPen3D(scene::Node& root);
/// The colour swatches and widths that come to the free hand while the pen is held.
VRDrawOptionsPanel& AddDrawOptionsPanel(scene::Node& pen, Ref<VRDraw> vrDraw);

}  // namespace atrium::drawing
