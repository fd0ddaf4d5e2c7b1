#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::toolkit {
class Teleporter;
class Grabber;
}  // namespace atrium::toolkit

namespace atrium::room_tools {

/// Puts the user on this point, facing its way: whenever it is enabled, and on `JumpToPoint`.
class TeleportManager : public scene::Component {
public:
    bool doOrient = true;
    Ref<toolkit::Teleporter> teleporter;
    /// The target is the point itself either way: the offset it adds has no horizontal part and no height.
    bool withOffset = false;
    bool onEnable = true;
    Event<> onTeleportEnter;
    Vec3 position, offset;

    void JumpToPoint();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(doOrient, withOffset, onEnable); }

private:
    void OnEnable() override;
    void OnStart() override;
    Task<> _teleport();

    Task<> _running;
};

/// Fades a sound's volume and pitch when the user's head comes into its zone.
class AudioSourceTrigger : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerName = "HMD_Trigger";
    Ref<audio::AudioSource> audioSource;
    float volume = 1, pitch = 1, transitionSpeed = 0.5f;
    Event<> onEnter, onExit;

    /// Only the fades of its own sound are cut short.
    void UpdateValues();
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(triggerName, audioSource, volume, pitch, transitionSpeed);
    }
};

/// Snaps what the hand beside it holds onto a grid of positions and angles.
class AlignOjectToWorld : public scene::Component {
public:
    float positionThreshold = 0.05f, rotateThreshold = 15;

    void Align();
    /// Each component to the nearest multiple of the step; halves go to the even one.
    static Vec3 Round(Vec3 value, float step);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(positionThreshold, rotateThreshold); }

private:
    void OnCreate() override;

    Ref<toolkit::Grabber> _interactGrab;
};

/// Keeps the colliders of some objects from touching the grabbable above it, or colliding with the hands.
class IgnoreCollider : public scene::Component {
public:
    std::vector<Ref<scene::Node>> gameObjectsToIgnore;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(gameObjectsToIgnore); }

private:
    void OnStart() override;
};

/// A line through its anchors.
class LineBuilder : public scene::Component {
public:
    Ref<graphics::LineRenderer> lineRenderer;
    std::vector<Ref<scene::Node>> anchors;
    bool localSpace = false;

    void Refresh();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(lineRenderer, anchors, localSpace); }

private:
    void OnStart() override { Refresh(); }
};

/// Raises its event when anything comes into it, and lights up for good.
class ToggleButton : public scene::Component, public physics::ITriggerListener {
public:
    Event<> onClick;
    Ref<graphics::Renderer> highlight;

    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(highlight); }
};

/// Shows the Wi-Fi's name and strength.
class WifiInfoHandler : public scene::Component {
public:
    Ref<graphics::TextRenderer> ssid, signalStrength;

    void getWifiInfo();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(ssid, signalStrength); }

private:
    std::string _ssid, _bssid, _signalStrength, _isSecure, _didAutoJoin;
};

void RegisterSceneHelpers();

}  // namespace atrium::room_tools
