#pragma once

#include <map>
#include <set>

#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::graphics {
class SkinnedMeshRenderer;
}
namespace atrium::physics {
class BoxCollider;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::editor {

/// A volume around the mirror avatar that follows which hands are inside: each hand enters once however many of its
/// colliders come in, and leaves when the last has gone.
class AvatarSnapZoneBase : public scene::Component, public physics::ITriggerListener {
public:
    std::set<Ref<physics::Collider>> _leftColliders, _rightColliders;

    void OnTriggerEnter(physics::Collider& other) override { _parseCollider(other, true); }
    void OnTriggerExit(physics::Collider& other) override { _parseCollider(other, false); }

protected:
    virtual void _parseCollider(physics::Collider& other, bool enter);
    virtual void _onHandEnter(toolkit::ControllerButtons& hand) {}
    virtual void _onHandExit(toolkit::ControllerButtons& hand) {}
    void OnDisable() override;

    /// The hand of the last pull.
    bool isLeft = false;
};

/// Takes what the mirror avatar wears on its head into the hand that grips inside it.
class SnapPullZoneAvatarHead : public AvatarSnapZoneBase {
public:
    model::StyleObjectCategory styleObjectCategory = model::StyleObjectCategory::HeadWear;

    /// The zones each hand is inside, shared by all pull zones.
    static std::map<Ref<toolkit::ControllerButtons>, std::set<Ref<SnapPullZoneAvatarHead>>>& _activeZones();

    void OnGripClicked(const toolkit::ButtonChange& change);
    /// No other zone that the hand is inside lies strictly nearer.
    bool _isClosestZone(const Ref<toolkit::ControllerButtons>& hand, Vec3 controller) const;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(styleObjectCategory); }

protected:
    void _onHandEnter(toolkit::ControllerButtons& hand) override;
    void _onHandExit(toolkit::ControllerButtons& hand) override;
    void OnDisable() override;

private:
    void _generateItem(const std::shared_ptr<model::StyleObject>& style, toolkit::Side side);
};

/// Puts on a haircut, hat or pair of glasses of its category that is let go inside it.
class SnapDropZoneAvatarHead : public scene::Component, public physics::ITriggerListener {
public:
    model::StyleObjectCategory styleObjectCategory = model::StyleObjectCategory::HeadWear;
    std::set<Ref<physics::Collider>> _overlappingColliders;
    Ref<toolkit::Interactable> _interactableObject;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(styleObjectCategory); }

private:
    void OnDisable() override;
    void _forget();
};

/// Puts on what of its category touches it, at once.
class TouchZoneAvatarHead : public scene::Component, public physics::ITriggerListener {
public:
    model::StyleObjectCategory styleObjectCategory = model::StyleObjectCategory::HeadWear;
    bool _objectIsInCollider = false;
    Ref<toolkit::Interactable> _interactableObject;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(styleObjectCategory); }
};

/// Puts on any good that is let go inside it.
class SnapDropZoneAvatarBody : public scene::Component, public physics::ITriggerListener {
public:
    bool _objectIsInCollider = false;
    Ref<toolkit::Interactable> _interactableObject;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event);
};

/// A garment that hangs on its rack by blend shape 5: fully at its rest place, not at all from half a metre away.
class ClothBlendshapeDistanceModifier : public scene::Component {
public:
    static constexpr int kHangingShape = 5;
    static constexpr float kReach = 0.5f;

    Vec3 _startPosition;
    float _distance = 0, _distanceRemaped = 100;
    std::vector<Ref<graphics::SkinnedMeshRenderer>> _skinnedMeshRenderers;
    bool _isCloth = false;
    Ref<physics::BoxCollider> _collider;
    bool _positionUpdate = false;

    bool _checkCloth();
    void _onPositionUpdated();
    /// The collider fits the third garment mesh as it is bent now.
    void _setBounds();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnMoved() noexcept override { _moved = true; }
    void _released(const toolkit::Interaction& event) { _setBounds(); }

    Ref<ITryOnGood> _good;
    Ref<toolkit::Interactable> _interactable;
    bool _moved = false;
};

/// The hanging weight at a distance from the rack, 0 to 100.
float HangingWeight(float distance);

}  // namespace atrium::editor

namespace atrium::editor {

/// The try-on zones on the mirror avatar: drop and pull zones for hats and haircuts on the head, a touch zone and a
/// pull zone for glasses at the eyes, and a drop zone on the body for anything else.
void AddTryOnZones(scene::Node& head, scene::Node& chest);

}  // namespace atrium::editor
