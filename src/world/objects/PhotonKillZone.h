#pragma once

#include "platform/physics/Listeners.h"
#include "platform/relay/View.h"

namespace atrium::objects {

/// A trigger below the room. What falls into it is put back if it can be, and otherwise removed for everybody.
class PhotonKillZone : public scene::Component, public physics::ITriggerListener {
public:
    void OnTriggerEnter(physics::Collider& other) override;

private:
    Task<> _remove(Ref<relay::View> view);
};

/// A wide slab, `depth` metres below the parent.
PhotonKillZone& AddKillZone(scene::Node& parent, float depth = 20);

}  // namespace atrium::objects
