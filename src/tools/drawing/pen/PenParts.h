#pragma once

#include "platform/scene/Node.h"
#include "tools/drawing/pen/PenController.h"

namespace atrium::drawing {

inline constexpr const char* kPen2DTemplate = "Drawing/Pen2D";
inline constexpr const char* kPenMenuTemplate = "Drawing/PenMenu";

/// The controller of a pen whose tip and drawing parts stand below `root`: the whiteboard tip named "Tip" for 2D,
/// the node named "VRDraw" for 3D.
PenController& AddPenController(scene::Node& root, PaintMode mode);
/// A pen that paints on whiteboards, with haptics while its tip presses into a surface.
void BuildPen2D(scene::Node& root);
/// The 3D pen's menu: draw, erase, straight lines, three widths and six colours. One in a scene serves every pen.
void BuildPenMenu(scene::Node& root);

void RegisterPenParts();

}  // namespace atrium::drawing
