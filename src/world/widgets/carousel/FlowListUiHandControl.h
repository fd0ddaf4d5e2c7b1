#pragma once

#include "platform/graphics/LineRenderer.h"
#include "platform/xr/TrackingState.h"
#include "world/widgets/carousel/FlowListUiScrollbar.h"
#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::widgets {

/// A scroll control for hands. It drives the list only while the trigger is pulled or the index finger pinches, and
/// then goes on wherever the hand moves, with a line between the two.
template <class Control>
class FlowListUiHandControl : public Control {
public:
    scene::Template lineRendererTemplate;
    bool useLineRenderer = true;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    bool _isIndexPressed() const;
    void _takeControl();
    void _giveUpControl();
    void _updateLine();

    Ref<graphics::LineRenderer> _line;
    /// None for a collider that belongs to no hand.
    std::optional<xr::Side> _side;
    bool _wasIndexPressed = false;
};

using FlowListUiOVRScrollbar = FlowListUiHandControl<FlowListUiScrollbar>;
using FlowListUiOVRTouchBar = FlowListUiHandControl<FlowListUiTouchBar>;
extern template class FlowListUiHandControl<FlowListUiScrollbar>;
extern template class FlowListUiHandControl<FlowListUiTouchBar>;

}  // namespace atrium::widgets
