/*
 * Ties a networked avatar to a voice session: it finds the session, registers the avatar under the
 * user's voice id and shares that id and the mute state with the other clients. The owner
 * publishes the id as a player property; elsewhere it arrives through that property, either
 * already set at the start or by a change event. Mute states travel as room events, which find
 * their player by view id. A change of id passes through StopTracking and StartTracking. The
 * trigger area at the end uses the same ids to find a player's audio source and change its reach.
 */
#include "people/voice/players/PhotonPlayer.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/NotificationObject.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "world/room/Connection.h"

namespace atrium::voice {

using model::PhotonEvents::DissonancePlayerMuteState;
using relay::Client;

namespace {
constexpr double kStartPoll = 0.15, kColliderDelay = 2, kMuteOnStartDelay = 6.5;
}  // namespace

// Remote needs a view that is not our own and a connected client; anything else counts as Local.
// The full player with an ownerless view is therefore Local, while the simple one is Remote as
// soon as the client is connected.
voip::PlayerType PhotonPlayer::Type() const {
    auto view = GetView();
    const bool owned = view && !view->AmOwner() && (_isSimple || view->HasOwner());
    const bool remote = owned && Client::Current().IsConnected();
    _type = remote ? voip::PlayerType::Remote : voip::PlayerType::Local;
    return _type;
}

bool PhotonPlayer::_ownsView() const {
    auto view = GetView();
    return view && view->AmOwner();
}

void PhotonPlayer::OnCreate() {
    _voiceCollider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
}

void PhotonPlayer::OnEnable() {
    RoomBehaviour::OnEnable();
    relay::RelayEvents::Current().OnPlayerPropertiesChanged.Add(this, &PhotonPlayer::_onPropertiesChanged);
    // The simple player can start at once, since _track waits for the session itself. The full one
    // does nothing here while _comms is still empty and is started by SetPlayerName; the second
    // branch picks it up again after a disable.
    if (_isSimple && !_isTracking && !_startCo.IsRunning()) {
        StartTracking();
    } else if (_comms && !_isTracking) {
        if (session::SessionManager::IsDebug()) Log::Info("{}", _comms->LocalName());
        StartTracking();
    }
}

void PhotonPlayer::OnDisable() {
    RoomBehaviour::OnDisable();
    relay::RelayEvents::Current().OnPlayerPropertiesChanged.RemoveAll(this);
    if (_isTracking) StopTracking();
}

void PhotonPlayer::OnDestroy() {
    if (_comms) _comms->OnLocalNameChanged.RemoveAll(this);
}

void PhotonPlayer::OnStart() {
    Run(_isSimple ? _startSimply() : _start());
}

Task<> PhotonPlayer::_startSimply() {
    while (!room::Connection::IsConnectedJoined()) co_await NextFrame();
    _comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
    if (!_comms) throw std::runtime_error("The voice session is missing from the scene");
    if (Type() == voip::PlayerType::Local) {
        SetPlayerName(_comms->LocalName());
        _comms->OnLocalNameChanged.Add(this, &PhotonPlayer::SetPlayerName);
    }
}

Task<> PhotonPlayer::_start() {
    while (!GetNode().IsActive() || !room::Connection::IsConnectedJoined()) co_await Seconds(kStartPoll);
    _comms = DissonanceHandler::DissonanceComms();
    if (!_comms) throw std::runtime_error("The voice session is missing from the scene");
    auto view = GetView();
    if (!view || !view->Owner() || view->AmOwner()) {
        // An empty local name is left for the change event below to bring. A view without an owner
        // takes this branch too.
        if (!_comms->LocalName().empty()) SetPlayerName(_comms->LocalName());
        _comms->OnLocalNameChanged.Add(this, &PhotonPlayer::SetPlayerName);
        CallAfter("muteOnStart", float(kMuteOnStartDelay), {this, &PhotonPlayer::_muteOnStart});
    } else if (Value id = view->Owner()->Property(PlayerUID); id.Is(Value::Kind::Text)) {
        if (session::SessionManager::IsDebug()) Log::Info("Remote Avatar already has playerid:{}", id.AsText());
        // A user who joined earlier may have published the id already; one that comes later
        // arrives through _onPropertiesChanged.
        if (!id.AsText().empty()) SetPlayerName(id.AsText());
    }
    co_await Seconds(kColliderDelay);
    if (_voiceCollider) _voiceCollider->SetEnabled(true);
}

void PhotonPlayer::SetPlayerName(const std::string& name) {
    if (session::SessionManager::IsDebug()) {
        const Ref<scene::Node> avatar = GetNode().Parent();
        Log::Info("{} - Set new Playerid:{}", (avatar ? *avatar : GetNode()).name, name);
    }
    // The id changes only after tracking has stopped, so the session meets this player anew under
    // the new name.
    if (_isTracking) StopTracking();
    _playerId = name;
    StartTracking();
    if (_ownsView() && _comms) {
        if (session::SessionManager::IsDebug()) Log::Info("Send player update");
        Client::Current().Me().SetProperty(PlayerUID, _comms->LocalName());
    }
}

void PhotonPlayer::StartTracking() {
    if (_isTracking || _startCo.IsRunning())
        throw std::logic_error("Attempting to start player tracking, but tracking is already started");
    _startCo = _track();
}

Task<> PhotonPlayer::_track() {
    // The session may not be in the scene yet, so the search is repeated once a frame. IsTracking
    // stays false until the session has been told.
    while (!_comms) {
        _comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
        if (!_comms) co_await NextFrame();
    }
    _comms->TrackPlayer(*this);
    _isTracking = true;
}

void PhotonPlayer::StopTracking() {
    if (!_isTracking && !_startCo.IsRunning())
        throw std::logic_error("Attempting to stop player tracking, but tracking is not started");
    // Tracking may still be waiting for its session; cancelling first keeps it from registering
    // the player after the stop.
    _startCo.Cancel();
    if (_comms) _comms->StopTracking(*this);
    _isTracking = false;
}

void PhotonPlayer::OnUpdate() {
    // Whose player it is is asked only once the mute differs: that costs a look-up of the view's owner.
    if (_comms && _comms->isMuted != IsMuted && Type() == voip::PlayerType::Local) {
        // Stored before the sends, as _sendMuteState reads IsMuted when it builds the message. The
        // repeat after 3 seconds thus carries the state of that moment, not of this one.
        IsMuted = _comms->isMuted;
        if (_ownsView()) {
            Run(_sendMuteState({}, 0));
            if (!_isSimple) Run(_sendMuteState({}, 3));
        }
    }
    // The search goes on each frame until the follower has a target, as the avatar or its mouth
    // anchor may appear later.
    if (!_followDevice || !_followDevice->target) _followMouth();
}

void PhotonPlayer::_followMouth() {
    if (!_followDevice) _followDevice = Get<toolkit::TransformFollower>();
    auto entity = GetNode().GetInParents<avatar::AvatarEntity>(scene::Search::All);
    _avatarTransform = entity ? Ref<scene::Node>(entity->GetNode()) : nullptr;
    if (_followDevice && entity && entity->mouthAnchor) _followDevice->target = entity->mouthAnchor;
}

Task<> PhotonPlayer::_sendMuteState(std::optional<int> target, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // View and connection are looked up after the wait, since either may be gone by then.
    auto view = GetView();
    if (!view || !room::Connection::IsConnectedJoined()) co_return;
    const std::string said = fmt::format("send mute state: {} state: {}", _playerId, IsMuted);
    if (!_isSimple) Log::Info("DissPlayer: {} || {}", view->Id(), said);
    if (_isSimple && session::SessionManager::IsDebug()) Log::Info("DissPlayer: {}", said);
    // Without a target the event goes to all receivers. A target replaces the whole set of
    // options, the caching value included.
    relay::EventOptions options{.receivers = relay::Receivers::All, .caching = relay::Caching::WhileSenderStays};
    if (target) options = {.receivers = relay::Receivers::Listed, .actors = {*target}};
    Client::Current().Raise(DissonancePlayerMuteState, Value::Array{view->Id(), IsMuted}, options);
}

void PhotonPlayer::OnPlayerLeftRoom(relay::Player&) {
    if (_isSimple && room::Connection::IsConnectedJoined()) Client::Current().Me().SetProperty(PlayerUID, "");
}

void PhotonPlayer::OnPlayerEnteredRoom(relay::Player& player) {
    if (!_ownsView() || _isSimple) return;
    // OnEvent drops a state whose view it cannot find, so the repeats after 3 and 8 seconds can
    // still reach a newcomer whose copy of this avatar appears late.
    for (float delay : {0.f, 3.f, 8.f}) Run(_sendMuteState(player.ActorNumber(), delay));
}

void PhotonPlayer::_muteOnStart() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (!config || !_comms) return;
    Log::Info("------ mute on start {}", config->MuteOnStart);
    // Through the handler, so that the headset's icon agrees; false leaves a user who muted meanwhile muted.
    if (config->MuteOnStart) DissonanceHandler::ToggleMute(true);
    // Sent even when the start does not mute, so the others learn that state as well.
    for (float delay : {0.f, 4.f, 7.f}) Run(_sendMuteState({}, delay));
    if (config->MuteOnStart)
        core::Signals::Dispatch(model::NOTIFICATION_MESSAGE,
                                model::NotificationObject{.Lifetime = 10, .Message = "You are muted now"});
}

void PhotonPlayer::_onPropertiesChanged(relay::Player& player, const relay::Properties& changes) {
    auto view = GetView();
    // Our own id comes from the session, so only the owner of a foreign view is listened to here.
    if (!view || view->AmOwner() || player.ActorNumber() != view->OwnerActor()) return;
    if (const Value* id = changes.Find(PlayerUID); id && id->Is(Value::Kind::Text)) SetPlayerName(id->AsText());
}

void PhotonPlayer::OnEvent(const relay::RoomEvent& event) {
    if (event.code != DissonancePlayerMuteState) return;
    // Only {view id, muted}, and only about a view that the sender owns or created.
    const auto& items = event.data.AsArray();
    if (items.size() != 2 || !items[0].Is(Value::Kind::Int32) || !items[1].Is(Value::Kind::Bool)) return;
    const int viewId = items[0].AsInt32();
    const bool muted = items[1].AsBool();
    // The view named in the event decides whose state is set; this object may belong to another
    // avatar and merely delivers it.
    auto view = relay::View::Find(viewId);
    if (!view) return;
    if (view->OwnerActor() != event.info.senderActor && view->CreatorActor() != event.info.senderActor) return;
    if (_isSimple) {
        Log::Info("receive mute state: {} state: {}", _playerId, muted);
        if (auto player = view->GetNode().GetInChildren<PhotonPlayerNew>(scene::Search::All)) player->IsMuted = muted;
        return;
    }
    if (session::SessionManager::IsDebug())
        Log::Info("receive mute state: from {} - {} state: {}", viewId, _playerId, muted);
    if (auto player = view->GetNode().GetInChildren<PhotonPlayer>(scene::Search::All)) player->IsMuted = muted;
}

void BoostPlayerVoice::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerName, defaultDistance, amplifiedDistance, muteOnExit);
}

void BoostPlayerVoice::OnCreate() {
    _comms = scene::FindFirst<voip::VoiceSession>(scene::Search::All);
}

Ref<audio::AudioSource> BoostPlayerVoice::_sourceOf(const PhotonPlayer& player) const {
    auto comms = _comms ? _comms : DissonanceHandler::DissonanceComms();
    // An empty id is refused because find would match it in every child's name and return some
    // other player's source.
    if (!comms || player.PlayerId().empty()) return {};
    for (const auto& child : comms->GetNode().Children())
        if (child->name.find(player.PlayerId()) != std::string::npos)
            if (auto source = child->Get<audio::AudioSource>()) return source;
    return {};
}

// Two colliders of one player count as one visit. With both inside, the first is previous and the
// second current; the first exit only empties previous, and the exit after that ends the boost.
void BoostPlayerVoice::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().name != triggerName) return;
    auto player = other.GetNode().GetInParents<PhotonPlayer>(scene::Search::All);
    if (!player) return;
    if (std::ranges::find(_players, player) == _players.end()) _players.push_back(player);
    auto entry = std::ranges::find(_playersDict, player, &std::pair<Ref<PhotonPlayer>, ColliderObject>::first);
    if (entry == _playersDict.end()) entry = _playersDict.insert(_playersDict.end(), {player, {}});
    ColliderObject& colliders = entry->second;
    if (colliders.currentCollider) {
        colliders.previousCollider = colliders.currentCollider;
        colliders.currentCollider = &other;
        return;
    }
    colliders.currentCollider = &other;
    if (player->Type() == voip::PlayerType::Remote) {
        if (auto source = _sourceOf(*player)) source->maxDistance = amplifiedDistance;
    } else {
        Log::Info("Unmute");
        DissonanceHandler::ToggleMute(false);
    }
}

void BoostPlayerVoice::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().name != triggerName) return;
    auto player = other.GetNode().GetInParents<PhotonPlayer>(scene::Search::All);
    if (!player) return;
    auto entry = std::ranges::find(_playersDict, player, &std::pair<Ref<PhotonPlayer>, ColliderObject>::first);
    // One collider is still inside, so reach and mute stay as they are.
    if (entry != _playersDict.end() && entry->second.previousCollider) {
        entry->second.previousCollider = {};
        return;
    }
    if (player->Type() == voip::PlayerType::Remote) {
        if (auto source = _sourceOf(*player)) source->maxDistance = defaultDistance;
    } else if (muteOnExit) {
        if (session::SessionManager::IsDebug()) Log::Info("Mute");
        DissonanceHandler::ToggleMute(true);
    }
    // Forgetting the player makes the next entry count as a first one and boost again.
    std::erase(_players, player);
    if (entry != _playersDict.end()) _playersDict.erase(entry);
}

}  // namespace atrium::voice
