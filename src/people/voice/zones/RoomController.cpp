/*
 * Moves the local user's voice session between the shared global token and the tokens of access
 * rooms as the avatar's collider enters and leaves them. A trigger event reaches RequestAccess or
 * LeaveRoom first, and SpecialZoneMute after that if the room mutes. The list of closed rooms is
 * shared by all RoomController objects, so leaving one room gives the global token back only when
 * no other closed room is left in the list.
 */
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/players/PhotonPlayer.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::voice {

namespace {

/// The closed rooms that the local user is in now.
std::vector<Ref<RoomController>>& ClosedRoomsInside() {
    return Slot<std::vector<Ref<RoomController>>>();
}

// Looks the session up again on each call while `kept` is empty, so one that appears after OnStart
// is still picked up.
Ref<voip::VoiceSession> Comms(Ref<voip::VoiceSession>& kept) {
    if (!kept) kept = DissonanceHandler::DissonanceComms();
    return kept;
}

constexpr double kColliderDelay = 4;

}  // namespace

void RoomController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isOpen, roomIdentifier, mutePlayerOnEnter);
}

void RoomController::OnStart() {
    Comms(_comms);
}

void RoomController::OnDestroy() {
    std::erase_if(ClosedRoomsInside(), [this](const Ref<RoomController>& room) { return !room || room == this; });
}

bool RoomController::RequestAccess(const std::string&) {
    auto comms = Comms(_comms);
    if (!comms) return true;
    if (!isOpen) {
        comms->RemoveToken(GlobalIdentifier);
        auto& inside = ClosedRoomsInside();
        if (std::ranges::find(inside, Ref<RoomController>(this)) == inside.end()) inside.emplace_back(this);
    }
    comms->AddToken(roomIdentifier);
    return true;
}

void RoomController::LeaveRoom() {
    auto& inside = ClosedRoomsInside();
    std::erase_if(inside, [this](const Ref<RoomController>& room) { return !room || room == this; });
    auto comms = Comms(_comms);
    if (!comms) return;
    // Another closed room that the user is still in keeps its talk to itself.
    if (inside.empty()) comms->AddToken(GlobalIdentifier);
    // Closed rooms may share an identifier. After leaving one of two closed rooms that are both
    // called "room", the other still needs the token, so it stays.
    const bool stillHeld = std::ranges::any_of(
        inside, [&](const Ref<RoomController>& room) { return room->roomIdentifier == roomIdentifier; });
    if (!stillHeld) comms->RemoveToken(roomIdentifier);
}

void SpecialZoneMute::Enter(const void* area) {
    if (std::ranges::find(_areas, area) != _areas.end()) return;
    Log::Info("Change mute state in special zone Voice");
    // Must run before ToggleMute(true), and for the first area only, or the forced mute would be
    // saved as the user's own. For an unmuted user, entering A saves false, entering B saves
    // nothing, leaving A changes nothing and leaving B passes false.
    if (_areas.empty()) {
        auto comms = DissonanceHandler::DissonanceComms();
        _oldMuteState = comms && comms->isMuted;
    }
    _areas.push_back(area);
    DissonanceHandler::ToggleMute(true);
}

void SpecialZoneMute::Leave(const void* area) {
    // Without this return, leaving an area that was not entered could apply an outdated mute
    // state.
    if (std::erase(_areas, area) == 0) return;
    Log::Info("Change mute state in special zone Voice");
    if (_areas.empty()) DissonanceHandler::ToggleMute(_oldMuteState);
}

void RoomAccessHandler::OnCreate() {
    player = GetNode().Get<PhotonPlayer>();
    if (auto collider = Get<physics::Collider>()) collider->SetEnabled(false);
    _comms = DissonanceHandler::DissonanceComms();
}

void RoomAccessHandler::OnStart() {
    Run(_waitForRoom());
}

Task<> RoomAccessHandler::_waitForRoom() {
    while (!room::Connection::IsConnected()) co_await NextFrame();
    co_await Seconds(kColliderDelay);
    // Off since OnCreate, the collider comes on only now, four seconds after the connection is
    // seen.
    if (auto collider = Get<physics::Collider>()) collider->SetEnabled(true);
    player = GetNode().Get<PhotonPlayer>();
}

bool RoomAccessHandler::_isLocal() {
    if (!player) player = GetNode().Get<PhotonPlayer>();
    return player && player->Type() == voip::PlayerType::Local;
}

void RoomAccessHandler::OnTriggerEnter(physics::Collider& other) {
    if (!_isLocal()) return;
    auto room = other.GetNode().Get<RoomController>();
    if (!room) return;
    _tempTrigger = room;
    if (room->RequestAccess(relay::Client::Current().Me().UserId()) && room->mutePlayerOnEnter) _mute.Enter(room.Get());
}

void RoomAccessHandler::OnTriggerExit(physics::Collider& other) {
    if (!_isLocal()) return;
    auto room = other.GetNode().Get<RoomController>();
    if (!room) return;
    _tempTrigger = room;
    room->LeaveRoom();
    if (room->mutePlayerOnEnter) _mute.Leave(room.Get());
}

}  // namespace atrium::voice
