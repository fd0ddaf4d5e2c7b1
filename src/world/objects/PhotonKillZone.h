#pragma once

#include "platform/physics/Listeners.h"
#include "platform/relay/View.h"

namespace atrium::objects {

/// A trigger below the room. What falls into it is put back if it can be, and otherwise removed for everybody.
class PhotonKillZone : public scene::Component, public physics::ITriggerListener {
public:
    /// A room object of its own, centred on its position.
    static constexpr const char* kTemplate = "PhysicsKillZone";

    void OnTriggerEnter(physics::Collider& other) override;

private:
    Task<> _remove(Ref<relay::View> view);
};

/// The template of the room object.
void BuildKillZone(scene::Node& root);
/// A wide slab, `depth` metres below the parent.
PhotonKillZone& AddKillZone(scene::Node& parent, float depth = 20);

}  // namespace atrium::objects
