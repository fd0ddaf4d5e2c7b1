/*
 * Builds the card on the first call that shows it, then reuses its nodes, switching the root on
 * and off and replacing the text when the joined lines differ. Destroying drops both references,
 * so a later show builds the card anew.
 */
#include "tools/timers/network/DebugOverlay.h"

#include "platform/canvas/Build.h"

namespace atrium::timers {

void DebugOverlay::Show(bool shown, const std::vector<std::string>& lines) {
    if (!shown) {
        // Hiding before the first show builds nothing.
        if (_node) _node->SetActive(false);
        return;
    }
    if (!_node) {
        _node = scene::Node::Create(_name);
        scene::Node& screen = canvas::AddScreenCanvas(*_node, "Screen").GetNode();
        scene::Node& card = canvas::AddCard(screen, "Card", _place).GetNode();
        _text =
            canvas::AddText(card, "Text", "", canvas::Place::Fill(10), {.verticalAlign = graphics::VerticalAlign::Top});
    }
    _node->SetActive(true);
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    if (_text->text != text) _text->text = std::move(text);
}

void DebugOverlay::Destroy() {
    if (_node) _node->Destroy();
    _node = nullptr;
    _text = nullptr;
}

}  // namespace atrium::timers
