#pragma once

#include <map>

#include "platform/physics/Listeners.h"

namespace atrium::toolkit {
class Interactable;
}  // namespace atrium::toolkit

namespace atrium::objects {

/// A grabbable tray or box: the simulated physics objects that touched it come along for a moment when its holder
/// turns or teleports, rather than being left behind. For that moment each is steered, by its velocity, to where it
/// lay in the container when the jump began.
class RigidbodyContainer : public scene::Component, public physics::IContactListener {
public:
    static constexpr float kMaxTrackingFactor = 0.1f;
    static constexpr double kCarrySeconds = 0.15;

    void AddRigidbody(physics::Body& body);
    void RemoveRigidbody(const physics::Body& body);
    bool Holds(const physics::Body& body) const;
    size_t Count() const { return _rigidbodyFollowers.size(); }
    float MaxTrackingDistance() const { return _maxTrackingDistance; }
    void UpdateMaxDistance();

    void OnContactEnter(const physics::Contact& contact) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void _handleRotation(Pose) { _startPass(); }
    void _handleTeleport(Pose) { _startPass(); }
    void _startPass();
    Task<> _updateFollowers();

    /// Each body's pose in the container's space at the start of the latest pass.
    std::map<Ref<physics::Body>, Pose> _rigidbodyFollowers;
    int _passes = 0;
    Ref<toolkit::Interactable> _interactableObject;
    float _maxTrackingDistance = 1;
    Vec3 _lastScale{0};
};

}  // namespace atrium::objects
