/*
 * Small independent scene components: a teleport point, a sound zone, snapping of held objects,
 * collision exclusions, a line through anchors, a trigger button and a Wi-Fi display. Each works
 * on its own fields and on nodes or components it finds in the scene, and they share no state.
 * RegisterSceneHelpers registers them all by name.
 */
#include "tools/room_tools/helpers/SceneHelpers.h"

#include <cmath>

#include "foundation/core/device/WifiInformation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::room_tools {

using scene::Node;

namespace {

constexpr float kHeadsetPollSeconds = 0.2f;

float YawOf(Quat rotation) {
    return ToEuler(rotation).y;
}

}  // namespace

// Teleport.

void TeleportManager::OnStart() {
    teleporter = scene::FindFirst<toolkit::Teleporter>(scene::Search::All);
}

void TeleportManager::OnEnable() {
    if (onEnable) JumpToPoint();
}

// Cancelling first leaves at most one teleport waiting for the headset, however often this is
// called.
void TeleportManager::JumpToPoint() {
    _running.Cancel();
    _running = Run(_teleport());
}

Task<> TeleportManager::_teleport() {
    while (!toolkit::Rig::Head()) co_await Seconds(kHeadsetPollSeconds);
    offset = {};
    // The point itself, with or without the offset: its own height is not added twice.
    position = GetNode().Position();
    if (!teleporter) co_return;
    std::optional<Quat> rotation;
    if (doOrient) {
        const Ref<Node> area = toolkit::Rig::PlayArea(), head = toolkit::Rig::Head();
        // The head's yaw includes the play area's, so the difference is taken off to make the
        // user, not the area, face the point's way. With the area at 30, the head at 75 and the
        // point at 90, the result is 45: the head is turned 45 within the area and ends at 90.
        const float yaw = (area ? YawOf(area->Rotation()) : 0) - YawOf(head->Rotation()) + YawOf(GetNode().Rotation());
        rotation = Euler(0, yaw, 0);
    }
    teleporter->ForceTeleport(position, rotation);
    onTeleportEnter();
    co_await NextFrame();
}

// Sound zone.

void AudioSourceTrigger::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().name != triggerName && other.GetNode().tag != triggerName) return;
    CallAfter("UpdateValues", 0, {this, &AudioSourceTrigger::UpdateValues});
}

// Leaving only raises the event; volume and pitch keep the values they were faded to.
void AudioSourceTrigger::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().name == triggerName || other.GetNode().tag == triggerName) onExit();
}

void AudioSourceTrigger::UpdateValues() {
    if (audioSource) {
        // Earlier fades of this sound are ended first, or two of them would write the same volume
        // and pitch.
        scene::KillTweens(*audioSource, true);
        scene::Tween(audioSource, &audio::AudioSource::volume, volume, transitionSpeed);
        scene::Tween(audioSource, &audio::AudioSource::pitch, pitch, transitionSpeed);
    }
    onEnter();
}

// Alignment to the world's grid.

void AlignOjectToWorld::OnCreate() {
    _interactGrab = Get<toolkit::Grabber>();
}

Vec3 AlignOjectToWorld::Round(Vec3 value, float step) {
    // The step must not be zero, as it divides. With a step of 15, 20 gives 15, while 22.5 and
    // 37.5 both give 30, because 1.5 and 2.5 both round to 2.
    const auto round = [step](float v) { return std::nearbyint(v / step) * step; };
    return {round(value.x), round(value.y), round(value.z)};
}

void AlignOjectToWorld::Align() {
    if (!_interactGrab || !_interactGrab->Grabbed()) return;
    // The node is taken before the release, since the hand no longer holds it afterwards.
    // Releasing before the move keeps the grab from acting on the snapped pose.
    const Ref<Node> held = _interactGrab->Grabbed()->GetNode();
    _interactGrab->ForceRelease();
    held->SetPosition(Round(held->Position(), positionThreshold));
    held->SetRotation(Euler(Round(ToEuler(held->Rotation()), rotateThreshold)));
}

// Colliders to ignore.

void IgnoreCollider::OnStart() {
    const Ref<toolkit::Interactable> interactable = GetNode().GetInParents<toolkit::Interactable>();
    if (!interactable) return;
    std::vector<Ref<physics::Collider>> ignored;
    for (const Ref<Node>& each : gameObjectsToIgnore) {
        if (!each) continue;
        for (const auto& collider : each->GetAllInChildren<physics::Collider>(scene::Search::All)) {
            ignored.push_back(collider);
        }
    }
    for (const auto& collider : ignored) interactable->ignoredColliders.push_back(collider);
    for (const auto& toucher : scene::FindAll<toolkit::Toucher>(scene::Search::All)) {
        for (const auto& own : toucher->GetNode().GetAllInChildren<physics::Collider>(scene::Search::All)) {
            for (const auto& collider : ignored) physics::IgnoreCollision(*own, *collider);
        }
    }
}

// Line.

void LineBuilder::Refresh() {
    if (!lineRenderer || anchors.empty()) return;
    lineRenderer->useWorldSpace = !localSpace;
    lineRenderer->points.resize(anchors.size());
    for (size_t i = 0; i < anchors.size(); ++i) {
        // A missing anchor keeps its place in the line, so the other points stay matched to their
        // anchors by index.
        if (!anchors[i]) continue;
        const Vec3 world = anchors[i]->Position();
        lineRenderer->points[i] = localSpace ? GetNode().PointToLocal(world) : world;
    }
}

// Trigger button.

void ToggleButton::OnTriggerEnter(physics::Collider&) {
    onClick();
    if (highlight) highlight->SetEnabled(true);
}

// Wi-Fi.

void WifiInfoHandler::getWifiInfo() {
    const std::optional<core::WifiInfoObject> info = core::WifiInfo::GetWifiInfoObject();
    // With no information the last texts stay on display.
    if (!info) return;
    _ssid = info->ssid;
    _bssid = info->bssid;
    _signalStrength = info->signalStrength;
    _isSecure = info->isSecure;
    _didAutoJoin = info->didAutoJoin;
    if (ssid) ssid->text = _ssid;
    if (signalStrength) signalStrength->text = _signalStrength;
}

void RegisterSceneHelpers() {
    scene::RegisterComponent<TeleportManager>("TeleportManager");
    scene::RegisterComponent<AudioSourceTrigger>("AudioSourceTrigger");
    scene::RegisterComponent<AlignOjectToWorld>("AlignOjectToWorld");
    scene::RegisterComponent<IgnoreCollider>("IgnoreCollider");
    scene::RegisterComponent<LineBuilder>("LineBuilder");
    scene::RegisterComponent<ToggleButton>("ToggleButton");
    scene::RegisterComponent<WifiInfoHandler>("WifiInfoHandler");
}

}  // namespace atrium::room_tools
