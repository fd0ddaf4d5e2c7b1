#pragma once

#include "platform/canvas/PointerEvents.h"
#include "platform/scene/Template.h"

namespace atrium::graphics {
class Renderer;
}
namespace atrium::interaction {
class Button;
}

namespace atrium::media {

/// A button of the browser panel. Whoever acts on it listens to the `canvas::PointerTrigger` on its node, whose
/// `OnDown` comes from a ray's press and from a finger's alike; the button sinks for both.
class PanelButton : public scene::Component {
public:
    /// Beside the panel's keys, and scaled with them.
    static constexpr float kDiameter = 0.032f;

    /// The cap, which takes the button's colour.
    Ref<graphics::Renderer> cap;

    /// The trigger that tells of presses; it is there from the button's creation.
    Ref<canvas::PointerTrigger> Trigger() const { return _trigger; }

private:
    void OnCreate() override;

    void _onFinger();
    void _onRay(bool down);

    Ref<interaction::Button> _button;
    Ref<canvas::PointerTrigger> _trigger;
    bool _fromRay = false;
};

/// A round white button with an icon, facing -z, its back at its node.
void BuildPanelButton(scene::Node& root, std::string_view icon);

}  // namespace atrium::media
