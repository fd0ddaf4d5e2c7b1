#pragma once

#include <string>
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Node.h"

namespace atrium::timers {

/// A card of status lines over the screen, for a developer who follows a sync. Made when first shown.
class DebugOverlay {
public:
    DebugOverlay(std::string name, canvas::Place place) : _name(std::move(name)), _place(place) {}
    ~DebugOverlay() { Destroy(); }

    /// Shows the lines, or hides the card.
    void Show(bool shown, const std::vector<std::string>& lines);
    bool IsShown() const { return _node && _node->IsActiveSelf(); }
    std::string Text() const { return _text ? _text->text : std::string(); }
    void Destroy();

private:
    std::string _name;
    canvas::Place _place;
    Ref<scene::Node> _node;
    Ref<canvas::Text> _text;
};

}  // namespace atrium::timers
