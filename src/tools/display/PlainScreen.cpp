/*
 * Builds a bezel and a face with a standby mark from `size`, and then shows or hides the face
 * alone, so the bezel stays in view.
 */
#include "tools/display/PlainScreen.h"

#include "platform/graphics/theme/Theme.h"

namespace atrium::display {

using namespace graphics::theme;

void PlainScreen::OnCreate() {
    constexpr float kBezel = 0.04f, kDepth = 0.03f;
    // The block covers depth 0 to 0.03, and the face lies 0.001 before it, towards -z, so that the
    // two don't share a plane.
    AddBlock(GetNode(), "Bezel", {size.x + kBezel, size.y + kBezel, kDepth}, Glossy(kCharcoal), {0, 0, kDepth / 2});
    _face = AddCard(GetNode(), "Face", size, {0, 0, -0.001f}, kWell).GetNode();
    // On standby it shows the mark, dimly, as a screen that is on but has nothing to play.
    const float mark = size.y * 0.16f;
    const Color dim = kMutedText.WithAlpha(0.45f);
    AddIcon(*_face, "Mark", "hexagon-outline", mark, {-mark * 1.55f, 0, 0}, dim);
    AddLabel(*_face, "Name", "Atrium", {mark * 0.45f, 0, 0},
             {.size = mark * 0.8f, .color = dim, .weight = graphics::FontWeight::Medium});
}

// Before `OnCreate` there is no face, so this does nothing and `IsShown` gives false.
void PlainScreen::Show() {
    if (_face) _face->SetActive(true);
}

void PlainScreen::Hide() {
    if (_face) _face->SetActive(false);
}

bool PlainScreen::IsShown() const {
    return _face && _face->IsActive();
}

void PlainScreen::SetOrRequestStopViaNetwork() {
    Log::Info("{0} stops", GetNode().name);
    _isPlaying = false;
}

}  // namespace atrium::display
