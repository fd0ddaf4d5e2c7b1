#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Node.h"

namespace atrium::drawing {

inline constexpr const char* kWhiteboardTemplate = "Drawing/Whiteboard";
/// The surface's size on the whiteboard, in metres.
inline constexpr Vec2 kWhiteboardSurface{1.6f, 0.9f};
/// The surface's middle above the floor, and the width of the frame round it.
inline constexpr float kWhiteboardMiddle = 1.45f, kWhiteboardFrame = 0.035f;
/// Where the pens lie: the top of the tray below the frame, in the board's frame.
inline constexpr float kWhiteboardTrayTop = kWhiteboardMiddle - kWhiteboardSurface.y / 2 - kWhiteboardFrame;

/// A board on a stand whose white face, towards -z, takes the whiteboard pens' paint.
void BuildWhiteboard(scene::Node& root);
/// What paints and shares its points on a pen's tip, which looks along its z.
void AddWhiteboardTip(scene::Node& tip, Color ink);

void RegisterWhiteboard();

}  // namespace atrium::drawing
