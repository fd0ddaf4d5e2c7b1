#pragma once

#include "platform/physics/Collider.h"
#include "platform/toolkit/controls/Controls.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"

namespace atrium::interaction {

/// Shares the lever, slider or dial at or below its node through the `ISyncFloat` beside it.
class NetworkedControllable : public scene::Component {
public:
    Ref<room::ISyncFloat> SyncFloatInterface;
    /// Glides to received values, except to the first.
    bool interpolateValues = false;
    /// Not consulted.
    std::string triggerTag = "VRController";

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(interpolateValues, triggerTag); }

private:
    void OnCreate() override { SyncFloatInterface = Require<room::ISyncFloat>(); }
    void OnEnable() override;
    void OnStart() override { _findParts(); }
    void OnUpdate() override;
    void OnDisable() override { _listen(false); }
    Task<> _findParts();
    void _listen(bool on);
    void _send(const toolkit::ControlChange& change);
    void _receive(float value);

    Ref<toolkit::Control> _controllable;
    Ref<toolkit::Interactable> _io;
    float _currentValue = 0;
    bool _hasReceivedInitialValue = false;
    /// Not consulted.
    Ref<physics::Collider> _interactingCollider;
};

}  // namespace atrium::interaction
