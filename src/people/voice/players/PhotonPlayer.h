#pragma once

#include "platform/physics/Listeners.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/voip/VoiceSession.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::voice {

/// An avatar's voice: ties the voice chat's player (its id, its place at the mouth, local or remote) to the avatar's
/// view, and keeps every client told of its user's mute state.
class PhotonPlayer : public room::RoomBehaviour, public voip::IVoicePlayer {
public:
    static constexpr const char* PlayerUID = "UID";

    /// The mute state of this avatar's user, as last known here.
    bool IsMuted = false;

    std::string PlayerId() const override { return _playerId; }
    Vec3 Position() const override { return GetNode().Position(); }
    Quat Rotation() const override { return GetNode().Rotation(); }
    voip::PlayerType Type() const override;
    bool IsTracking() const override { return _isTracking; }

    void SetPlayerName(const std::string& name);
    void StartTracking();
    void StopTracking();

protected:
    /// The simpler twin: no start-up mute, no collider, and the mute state sent once.
    bool _isSimple = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _onPropertiesChanged(relay::Player& player, const relay::Properties& changes);

    Task<> _start();
    Task<> _startSimply();
    Task<> _track();
    Task<> _sendMuteState(std::optional<int> target, float delay);
    void _muteOnStart();
    void _followMouth();
    bool _ownsView() const;

    // What each frame reads, together beside `IsMuted`.
    Ref<voip::VoiceSession> _comms;
    Ref<toolkit::TransformFollower> _followDevice;
    /// The avatar above the voice object, whose mouth it follows.
    Ref<scene::Node> _avatarTransform;
    Task<> _startCo;
    bool _isTracking = false;
    std::string _playerId;
    mutable voip::PlayerType _type = voip::PlayerType::Local;
    Ref<physics::Collider> _voiceCollider;
};

/// The same voice player in a simpler form, for an avatar that does without the start-up mute and the voice
/// collider. It sends the mute state once per change, and no one who enters.
class PhotonPlayerNew : public PhotonPlayer {
public:
    PhotonPlayerNew() { _isSimple = true; }
};

/// A presenter's area: the voices of those inside carry far, and the local user who steps in is unmuted.
class BoostPlayerVoice : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerName = "Voice";
    float defaultDistance = 50;
    float amplifiedDistance = 500;
    bool muteOnExit = false;

    void ListFields(Fields& fields) override;

private:
    struct ColliderObject {
        Ref<physics::Collider> currentCollider, previousCollider;
    };

    void OnCreate() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    Ref<audio::AudioSource> _sourceOf(const PhotonPlayer& player) const;

    std::vector<Ref<PhotonPlayer>> _players;
    std::vector<std::pair<Ref<PhotonPlayer>, ColliderObject>> _playersDict;
    Ref<voip::VoiceSession> _comms;
};

}  // namespace atrium::voice
