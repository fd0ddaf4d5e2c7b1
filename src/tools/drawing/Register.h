#pragma once

namespace atrium::drawing {

// Registers the drawing tools' components: lines and pens, the whiteboard, sticky notes and the keyboard.
void Register();

}  // namespace atrium::drawing
