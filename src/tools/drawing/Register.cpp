/*
 * Registers the drawing tools in a single call: lines, pens, pen parts, whiteboard, keyboard and
 * sticky notes, one after the other.
 */
#include "tools/drawing/Register.h"

#include "tools/drawing/keyboard/KeyboardTemplate.h"
#include "tools/drawing/lines/LineTemplates.h"
#include "tools/drawing/notes/StickyNotes.h"
#include "tools/drawing/pen/PenParts.h"
#include "tools/drawing/pen/PenTemplates.h"
#include "tools/drawing/whiteboard/Whiteboard.h"

namespace atrium::drawing {

void Register() {
    RegisterLines();
    RegisterPens();
    RegisterPenParts();
    RegisterWhiteboard();
    RegisterKeyboard();
    RegisterStickyNotes();
}

}  // namespace atrium::drawing
