#pragma once

#include "platform/toolkit/point/Pointer.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::interaction {

/// Gives every pointer that is in the scene when it is made one button, to activate and to select.
class VRTK_TeleportButton : public scene::Component {
public:
    /// For a controller with a touchpad; kept, not applied.
    toolkit::ButtonAlias OpenVR = toolkit::ButtonAlias::StickPress;
    toolkit::ButtonAlias Oculus = toolkit::ButtonAlias::PrimaryPress;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(OpenVR, Oculus); }

private:
    void OnCreate() override;

    std::vector<Ref<toolkit::Pointer>> _pointers;
};

/// Beside the teleporter: lets physics see the play area's jump at once, and again a moment later, when what
/// followed the player has settled.
class VRTK_TeleportFixPhysics : public scene::Component {
public:
    static constexpr float kSecondSyncSeconds = 0.2f;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnTeleported(const toolkit::Destination&);
    void _updateTransforms();

    Ref<scene::Node> _playarea;
    Ref<toolkit::Teleporter> _teleport;
};

}  // namespace atrium::interaction
