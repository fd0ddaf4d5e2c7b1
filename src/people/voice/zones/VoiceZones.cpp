/*
 * Decides which voice zones the local user hears and speaks in, and spares the triggers far from
 * the camera. Zones register themselves in a list shared across the client; RoomPriorityHandler
 * keeps its own list of the zones the user stands in. Trigger events change that list and start a
 * short delayed evaluation, which keeps the zones of top priority, mutes the other registered ones
 * and unmutes those kept. Apart from this, RoomGroupHandler names the rooms and enables triggers
 * by distance, and VoiceZonesController switches whole zone layouts.
 */
#include "people/voice/zones/VoiceZones.h"

#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/camera/CameraManager.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"

namespace atrium::voice {

namespace {
constexpr float kTakenAwayDepth = 250;
constexpr double kEvaluationDelay = 0.05, kReportDelay = 2.5, kColliderDelay = 4;
constexpr float kNearRadius = 40;
}  // namespace

std::vector<Ref<RoomStateHandler>>& RoomStateHandler::GlobalTriggerList() {
    return Slot<std::vector<Ref<RoomStateHandler>>>();
}

namespace {
void Register(RoomStateHandler& zone) {
    auto& list = RoomStateHandler::GlobalTriggerList();
    if (std::ranges::find(list, Ref<RoomStateHandler>(&zone)) == list.end()) list.emplace_back(&zone);
}
void Unregister(RoomStateHandler& zone) {
    // Also sweeps out references whose zone is gone.
    std::erase_if(RoomStateHandler::GlobalTriggerList(),
                  [&](const Ref<RoomStateHandler>& known) { return !known || known.Get() == &zone; });
}
}  // namespace

void RoomStateHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isActive, isTrackable, mutePlayerOnEnter);
}

void RoomStateHandler::OnCreate() {
    if (!Broadcast) Broadcast = Get<voip::VoiceBroadcastTrigger>();
    if (!Receipt) Receipt = Get<voip::VoiceReceiptTrigger>();
    // Has to be saved before Deactivate, which computes the lowered position from it.
    _originalPosition = GetNode().Position();
    if (!isActive) Deactivate();
}

void RoomStateHandler::Deactivate() {
    isActive = false;
    // Measured from the saved position, not the current one, so repeated calls do not sink the
    // zone further: a height of 10 becomes -240 and stays there.
    GetNode().SetPosition(_originalPosition - kUp * kTakenAwayDepth);
    Unregister(*this);
}

void RoomStateHandler::Activate() {
    isActive = true;
    GetNode().SetPosition(_originalPosition);
    Register(*this);
}

void RoomStateHandler::OnEnable() {
    Register(*this);
}

void RoomStateHandler::OnDisable() {
    Unregister(*this);
    // Lets a RoomPriorityHandler that holds this zone drop it through UnregisterRoom, as a
    // disabled zone is ignored by its OnTriggerExit.
    onDeactivateCallback(*this);
}

void RoomStateHandler::Mute() {
    isMuted = true;
    if (Broadcast && !Broadcast->isMuted) Broadcast->isMuted = true;
    // A random room name takes the receiver out of the zone's real room. The broadcast trigger
    // keeps its name, from which Unmute restores this one.
    if (Receipt) Receipt->roomName = fmt::format("_temp{}", Random::Current().Range(100000, 5000000));
    OnMute();
}

void RoomStateHandler::Unmute() {
    isMuted = false;
    if (Broadcast && Broadcast->isMuted) Broadcast->isMuted = false;
    if (Receipt && Broadcast) Receipt->roomName = Broadcast->roomName;
    OnUnmute();
}

bool RoomPriorityHandler::_isLocal() {
    if (!player) player = GetNode().Get<PhotonPlayer>();
    return player && player->Type() == voip::PlayerType::Local;
}

void RoomPriorityHandler::OnCreate() {
    if (auto collider = Get<physics::Collider>()) collider->SetEnabled(false);
    _comms = DissonanceHandler::DissonanceComms();
}

void RoomPriorityHandler::OnStart() {
    Run(_begin());
}

Task<> RoomPriorityHandler::_begin() {
    while (!room::Connection::IsConnected()) co_await NextFrame();
    co_await Seconds(kColliderDelay);
    if (auto collider = Get<physics::Collider>()) collider->SetEnabled(true);
    player = GetNode().Get<PhotonPlayer>();
    co_await EndOfFrame();
    // The list is shared by all handlers, so only the local avatar's may empty it. OnTriggerEnter
    // puts zones back as the user meets them.
    if (_isLocal()) RoomStateHandler::GlobalTriggerList().clear();
    _startEvaluation();
    Log::Info("Start");
}

void RoomPriorityHandler::OnDestroy() {
    // Reads `player` as it stands; _isLocal could start a component lookup while the object is
    // being destroyed.
    if (player && player->Type() == voip::PlayerType::Local) RoomStateHandler::GlobalTriggerList().clear();
}

void RoomPriorityHandler::UnregisterRoom(RoomStateHandler& zone) {
    std::erase_if(_activeTriggerList, [&](const Ref<RoomStateHandler>& known) { return !known || known == &zone; });
}

// Callers check first that the zone is not in the list, since nothing here stops a duplicate entry
// or a second callback.
void RoomPriorityHandler::_add(RoomStateHandler& zone) {
    _activeTriggerList.emplace_back(&zone);
    zone.onDeactivateCallback.Add(this, &RoomPriorityHandler::UnregisterRoom);
    if (zone.mutePlayerOnEnter) _mute.Enter(&zone);
}

void RoomPriorityHandler::OnTriggerEnter(physics::Collider& other) {
    if (!_isLocal()) return;
    auto zone = other.GetNode().Get<RoomStateHandler>();
    if (!zone) return;
    _tempTrigger = zone;
    auto& list = RoomStateHandler::GlobalTriggerList();
    // Done even for a disabled zone, because _parse can mute only what is in the global list.
    if (std::ranges::find(list, zone) == list.end()) list.push_back(zone);
    if (zone->IsEnabled() && std::ranges::find(_activeTriggerList, zone) == _activeTriggerList.end()) _add(*zone);
    _startEvaluation();
    _reportLater();
}

void RoomPriorityHandler::OnTriggerStay(physics::Collider& other) {
    // Stay events come in constantly, so they are let through at most once per half second. The
    // start value of -1e9 lets the first one pass.
    if (Time::Now() < _lastCheck + _checkDelay) return;
    _lastCheck = Time::Now();
    if (!_isLocal()) return;
    auto zone = other.GetNode().Get<RoomStateHandler>();
    if (!zone || !zone->IsEnabled()) return;
    const bool known = std::ranges::find(_activeTriggerList, zone) != _activeTriggerList.end();
    // Brings back a zone that _parse dropped for its lower priority. With priorities 5 and 2, the
    // 2 is refused while the 5 is in front; once the user leaves the 5 and the list is empty, the
    // 2 is added again.
    if (known || (!_activeTriggerList.empty() && zone->Priority() < _activeTriggerList.front()->Priority())) return;
    _add(*zone);
    _startEvaluation();
    _reportLater();
}

void RoomPriorityHandler::OnTriggerExit(physics::Collider& other) {
    if (!_isLocal()) return;
    auto zone = other.GetNode().Get<RoomStateHandler>();
    if (!zone || !zone->IsEnabled()) return;
    if (auto at = std::ranges::find(_activeTriggerList, zone); at != _activeTriggerList.end()) {
        _activeTriggerList.erase(at);
        zone->onDeactivateCallback.RemoveAll(this);
    }
    _startEvaluation();
    CancelCalls("report");
    // Stands outside the search above: _parse may have dropped the zone from the list already,
    // while its mute from _add still holds.
    if (zone->mutePlayerOnEnter) _mute.Leave(zone.Get());
}

void RoomPriorityHandler::_reportLater() {
    CancelCalls("report");
    // Each new entry restarts the wait, so entering zones at 0 and 2 seconds gives a single report
    // at 4.5. The front zone is read only then, after _parse has had time to sort the list.
    CallAfter("report", float(kReportDelay), {this, [this] {
                                                  auto& analytics = view::Analytics::Instance();
                                                  if (_activeTriggerList.empty() || !analytics) return;
                                                  auto first = _activeTriggerList.front();
                                                  if (first && first->isTrackable)
                                                      analytics->ReportEnterVoiceZone(first->GetNode().name);
                                              }});
}

void RoomPriorityHandler::_startEvaluation() {
    _parseCo = _parse();
}

Task<> RoomPriorityHandler::_parse() {
    co_await Seconds(kEvaluationDelay);
    std::erase_if(_activeTriggerList, [](const Ref<RoomStateHandler>& zone) { return !zone; });
    // The call to front() below needs at least one zone.
    if (_activeTriggerList.empty()) co_return;
    _deleteList.clear();
    // Highest priority first; zones of equal priority keep their order of entry.
    std::ranges::stable_sort(_activeTriggerList, std::greater<>(), &RoomStateHandler::Priority);
    const auto& quality = session::SessionManager::Current().QualitySettings;
    const bool sectors = quality && quality->voiceZoneLevel == model::ZoneLevelEnum::Sectors;
    const int top = _activeTriggerList.front()->Priority();
    for (size_t i = _activeTriggerList.size(); i-- > 0;) {
        const auto& zone = _activeTriggerList[i];
        const bool marked = std::ranges::find(_deleteList, zone) != _deleteList.end();
        // Outside the Sectors level, only zones that share the top priority stay: of 5, 5 and 2,
        // the 2 goes. With Sectors all three stay, unless their node is inactive.
        if (i > 0 && _activeTriggerList.size() >= 2 && !marked && zone->Priority() < top && !sectors)
            _deleteList.push_back(zone);
        else if (!zone->GetNode().IsActive() && !marked)
            _deleteList.push_back(zone);
    }
    std::erase_if(_activeTriggerList, [&](const Ref<RoomStateHandler>& zone) {
        return std::ranges::find(_deleteList, zone) != _deleteList.end();
    });
    // A copy, because Mute raises OnMute, and a listener that changes the global list would upset
    // the loop.
    const auto zones = RoomStateHandler::GlobalTriggerList();
    for (size_t i = zones.size(); i-- > 0;)
        if (zones[i] && std::ranges::find(_activeTriggerList, zones[i]) == _activeTriggerList.end()) zones[i]->Mute();
    for (const auto& zone : _activeTriggerList) zone->Unmute();
}

void RoomGroupHandler::OnCreate() {
    if (_roomTriggers.empty())
        _roomTriggers = GetNode().GetAllInChildren<voip::VoiceBroadcastTrigger>(scene::Search::All);
    if (_receiptTriggers.empty())
        _receiptTriggers = GetNode().GetAllInChildren<voip::VoiceReceiptTrigger>(scene::Search::All);
    auto comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
    for (const auto& trigger : _roomTriggers) trigger->session = comms;
    for (const auto& trigger : _receiptTriggers) trigger->session = comms;
}

void RoomGroupHandler::OnStart() {
    for (const auto& trigger : _roomTriggers) {
        trigger->roomName = trigger->GetNode().name;
        // By default this is the same text as RoomController::GlobalIdentifier, the token that a
        // closed room takes from the session.
        trigger->tokens = {globalRoomName};
    }
    for (const auto& trigger : _receiptTriggers) {
        trigger->roomName = trigger->GetNode().name;
        trigger->tokens = {globalRoomName};
    }
    if (!optimizeActiveRooms) return;
    // The map and the bounds share one index, which OnUpdate relies on. Bounds are taken once
    // here, so a collider that moves later is still measured at its old place.
    _triggersMap.clear();
    _colliderKeys.clear();
    _bounds.clear();
    for (const auto& collider : GetNode().GetAllInChildren<physics::Collider>()) {
        auto triggers = collider->GetNode().GetAll<voip::VoiceTrigger>();
        _triggersMap.emplace_back(collider, std::move(triggers));
        _colliderKeys.push_back(collider);
        _bounds.push_back(collider->WorldBounds());
    }
    _resultCurrent.assign(_bounds.size(), 0);
    // Starting from 1 makes the first update switch off the far triggers and leave the near ones
    // untouched.
    _resultBefore.assign(_bounds.size(), 1);
}

void RoomGroupHandler::OnUpdate() {
    auto camera = view::CameraManager::CurrentCamera();
    if (!optimizeActiveRooms || !camera) return;
    const Vec3 at = camera->GetNode().Position();
    for (size_t i = 0; i < _bounds.size(); ++i) {
        const Vec3 low = _bounds[i].Min(), high = _bounds[i].Max();
        // The nearest point of the box, or the camera's own position when inside. For a box from 0
        // to 10 on x and a camera level with it at 45, the gap is 35, and 1225 is within 1600; at
        // 51 it is 41, and 1681 is not.
        const Vec3 closest{Clamp(at.x, low.x, high.x), Clamp(at.y, low.y, high.y), Clamp(at.z, low.z, high.z)};
        const Vec3 away = closest - at;
        _resultCurrent[i] = Dot(away, away) <= kNearRadius * kNearRadius;
        if (_resultCurrent[i] == _resultBefore[i]) continue;
        for (const auto& trigger : _triggersMap[i].second)
            if (trigger) trigger->SetEnabled(_resultCurrent[i] != 0);
    }
    _resultBefore = _resultCurrent;
}

void VoiceZonesController::SetVoiceZoneLevel(model::ZoneLevelEnum level) {
    _voiceZoneLevel = level;
    // The level's numeric value is the index, so the order of zoneGroups must follow the enum. A
    // value past the end switches every group off.
    for (size_t i = 0; i < zoneGroups.size(); ++i)
        if (zoneGroups[i]) zoneGroups[i]->SetActive(i == size_t(level));
}

void VoiceZonesController::OnStart() {
    if (const auto& quality = session::SessionManager::Current().QualitySettings)
        SetVoiceZoneLevel(quality->voiceZoneLevel);
}

}  // namespace atrium::voice
