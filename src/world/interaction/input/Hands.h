#pragma once

#include <optional>

#include "platform/xr/InputActions.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

/// The headset vendor's hand backend: tracking from the tracked hand, pinches from the aim hand's strengths or the hand
/// interaction's pinch. Each frame it also writes the hand's grip into the tracked hand, from the wrist and fixed
/// offsets.
class XRInput::HandMeta : public XRInput::HandBase {
public:
    explicit HandMeta(Hand hand) : HandBase(hand) {}

    void UpdateState() override;

    /// What the tracked hand's four controls hold since the last update; in the play area.
    struct DeviceControls {
        Vec3 devicePosition, gripPosition;
        Quat deviceRotation, gripRotation;
    };
    /// Empty until the tracked hand was found.
    const std::optional<DeviceControls>& CurrentHandDevice() const { return _currentHandDevice; }

private:
    std::optional<DeviceControls> _currentHandDevice;
    bool _metaAimHand = false, _handInteraction = false;
};

/// For a headset that points with the eyes and hands. It is never chosen: it waits for the hand tracking like the
/// plain base, and enables the two pointer actions.
class XRInput::HandVisionOS : public XRInput::HandBase {
public:
    explicit HandVisionOS(Hand hand);

    static const xr::InputActionMap& PointerActions();
};

}  // namespace atrium::interaction
