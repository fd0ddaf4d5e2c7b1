#pragma once

#include "platform/graphics/LineRenderer.h"
#include "platform/xr/TrackingState.h"
#include "world/interaction/IHandSide.h"
#include "world/widgets/carousel/FlowListUiScrollbar.h"
#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::widgets {

/// A scroll control for hands. It drives the list only while the trigger is pulled or the index finger pinches, and
/// then goes on wherever the hand moves, with a line between the two.
template <class Control>
class FlowListUiHandControl : public Control {
public:
    scene::Template _lineRendererTemplate;
    bool _useLineRenderer = true;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    /// Also destroys the line.
    void Dispose() override;
    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Whether the hand that touches presses now: its controller's trigger, or else its index pinch.
    bool _readIndexPressed() const;
    void _takeControl();
    void _giveUpControl();
    void _updateLine();

    /// The hand of the avatar that the touching collider belongs to; none for a collider of the rig or of no hand.
    Ref<interaction::IHandSide> _playerColliderHand;
    /// Whether the touching collider belongs to a hand at all, and to which.
    bool _isHand = false, _isLeftHand = false;
    bool _wasIndexPressed = false, _isIndexPressed = false;
    Ref<graphics::LineRenderer> _lineRenderer;
    /// Where the line ends on the control.
    Vec3 _lrPosition;
};

using FlowListUiOVRScrollbar = FlowListUiHandControl<FlowListUiScrollbar>;
using FlowListUiOVRTouchBar = FlowListUiHandControl<FlowListUiTouchBar>;
extern template class FlowListUiHandControl<FlowListUiScrollbar>;
extern template class FlowListUiHandControl<FlowListUiTouchBar>;

}  // namespace atrium::widgets
