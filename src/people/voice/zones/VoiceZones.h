#pragma once

#include "foundation/model/workspace/QualityConfigObject.h"
#include "platform/physics/Listeners.h"
#include "platform/voip/VoiceTriggers.h"

namespace atrium::voice {

class PhotonPlayer;

/// An area that a user enters bodily: a closed one takes the user out of the room-wide voice while inside, and
/// every one adds its own voice room.
class RoomController : public scene::Component {
public:
    static constexpr const char* GlobalIdentifier = "global";

    bool isOpen = false;
    std::string roomIdentifier = "room";
    bool mutePlayerOnEnter = false;

    /// Grants the local session the room; it refuses nobody.
    bool RequestAccess(const std::string& clientId);
    void LeaveRoom();

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<voip::VoiceSession> _comms;
};

/// Remembers the mute state on entering the first area that mutes, and puts it back on leaving the last.
class SpecialZoneMute {
public:
    void Enter(const void* area);
    void Leave(const void* area);
    bool IsInside() const { return !_areas.empty(); }

private:
    std::vector<const void*> _areas;
    bool _oldMuteState = false;
};

/// On the local avatar's voice object: takes the user into and out of access rooms.
class RoomAccessHandler : public scene::Component, public physics::ITriggerListener {
public:
    Ref<PhotonPlayer> player;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    Task<> _waitForRoom();
    bool _isLocal();

    Ref<RoomController> _tempTrigger;
    Ref<voip::VoiceSession> _comms;
    SpecialZoneMute _mute;
};

/// A voice zone: its triggers carry its voice room, and the local user's evaluation mutes it here or not.
class RoomStateHandler : public scene::Component {
public:
    bool isActive = true;
    bool isMuted = false;
    bool isTrackable = false;
    Event<> OnMute, OnUnmute;
    bool mutePlayerOnEnter = false;
    Event<RoomStateHandler&> onDeactivateCallback;
    Ref<voip::VoiceBroadcastTrigger> Broadcast;
    Ref<voip::VoiceReceiptTrigger> Receipt;

    /// Every zone known on this client.
    static std::vector<Ref<RoomStateHandler>>& GlobalTriggerList();

    void Activate();
    /// Takes the zone away, far below.
    void Deactivate();
    void Mute();
    void Unmute();
    int Priority() const { return Broadcast ? Broadcast->priority : 0; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Vec3 _originalPosition;
};

/// On the local avatar's voice object: decides which of the zones that the user stands in stay audible.
class RoomPriorityHandler : public scene::Component, public physics::ITriggerListener {
public:
    Ref<PhotonPlayer> player;

    void UnregisterRoom(RoomStateHandler& zone);
    const std::vector<Ref<RoomStateHandler>>& ActiveZones() const { return _activeTriggerList; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    Task<> _begin();
    Task<> _parse();
    void _startEvaluation();
    void _add(RoomStateHandler& zone);
    void _reportLater();
    bool _isLocal();

    std::vector<Ref<RoomStateHandler>> _activeTriggerList;
    Ref<RoomStateHandler> _tempTrigger;
    double _lastCheck = -1e9;
    float _checkDelay = 0.5f;
    Task<> _parseCo;
    Ref<voip::VoiceSession> _comms;
    SpecialZoneMute _mute;
    std::vector<Ref<RoomStateHandler>> _deleteList;
};

/// Above a location's voice triggers: names their rooms, and switches off those far from the camera.
class RoomGroupHandler : public scene::Component {
public:
    std::string globalRoomName = "global";
    std::vector<Ref<voip::VoiceBroadcastTrigger>> _roomTriggers;
    std::vector<Ref<voip::VoiceReceiptTrigger>> _receiptTriggers;
    bool optimizeActiveRooms = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    std::vector<std::pair<Ref<physics::Collider>, std::vector<Ref<voip::VoiceTrigger>>>> _triggersMap;
    std::vector<Ref<physics::Collider>> _colliderKeys;
    std::vector<Bounds> _bounds;
    std::vector<uint8_t> _resultCurrent, _resultBefore;
};

/// Picks which of a location's zone layouts is in place, from the workspace's quality settings.
class VoiceZonesController : public scene::Component {
public:
    std::vector<Ref<scene::Node>> zoneGroups;

    model::ZoneLevelEnum VoiceZoneLevel() const { return _voiceZoneLevel; }
    void SetVoiceZoneLevel(model::ZoneLevelEnum level);

private:
    void OnStart() override;

    model::ZoneLevelEnum _voiceZoneLevel = model::ZoneLevelEnum::Sectors;
};

}  // namespace atrium::voice
