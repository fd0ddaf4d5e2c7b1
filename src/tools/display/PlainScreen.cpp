#include "tools/display/PlainScreen.h"

#include "platform/graphics/theme/Theme.h"

namespace atrium::display {

using namespace graphics::theme;

void PlainScreen::OnCreate() {
    constexpr float kBezel = 0.04f, kDepth = 0.03f;
    AddBlock(GetNode(), "Bezel", {size.x + kBezel, size.y + kBezel, kDepth}, Glossy(kCharcoal), {0, 0, kDepth / 2});
    _face = AddCard(GetNode(), "Face", size, {0, 0, -0.001f}, kWell).GetNode();
}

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
