/*
 * Builds the user's own avatar and one for each other player who announces theirs. The fallback
 * timer in OnEnable and the joining of a room both lead to _spawnLocalAvatar, whose coroutine
 * waits for the rig, the login and a play area. Once the avatar stands and a room is joined,
 * _announceLocalAvatar gives its view an id and _announce sends actor number and view id as an
 * event. On the receiving side OnEvent checks that pair and builds or replaces the remote avatar
 * kept under the actor number. The loaded flags and the events about loading live in slots,
 * outside the manager.
 */
#include "people/avatar/spawn/NetworkManager.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LoginState.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/classic/ClassicLocalDriver.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/spawn/AvatarInfo.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Slot.h"
#include "platform/relay/Client.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/XRHelper.h"
#include "world/room/Connection.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::avatar {

using model::PhotonEvents::InstantiateVrAvatarEventCode;
using relay::Client;
using scene::Node;

namespace {

/// Where a remote avatar waits for its first pose.
constexpr Vec3 kOutOfSight{0, -20, 0};
/// Before a local avatar is made without a room, a connection that works gets less time than one that may not.
constexpr float kOnlineFallbackSeconds = 1.5f, kOfflineFallbackSeconds = 2;

// A look that the player already carries is kept, so joining again does not change it; a preset is
// drawn only where the property is null.
void EnsureLook() {
    if (!Client::Current().Me().Property(model::player_key::kAvatarLook).IsNull()) return;
    const auto presets = Presets();
    Avatar::Publish(presets[Random::Current().Range(0, int(presets.size()))]);
}

}  // namespace

void AddAvatarServices(Node& root) {
    Node& node = root.AddChild("Avatars");
    node.Add<rendering::AvatarManager>().cullingLayer = scene::MaskOf(scene::layer::kDefault);
    // _spawning and OnEvent build from these two builders, so both must be set before either runs.
    node.Add<NetworkManager>([](NetworkManager& manager) {
        manager.localAvatarPrefab = BuildLocalAvatar;
        manager.remoteAvatarPrefab = BuildRemoteAvatar;
    });
    node.Add<GazeManager>();
}

namespace {

// Slot is looked up by type alone. Two plain bools would share one slot, and setting one flag
// would set the other, so each flag derives a type of its own.
struct Flag {
    bool value = false;
};
struct Loaded : Flag {};
struct AllLoaded : Flag {};

}  // namespace

// Returned by reference, because the flag is also written through this function, as _spawning and
// OnLeftRoom do.
bool& NetworkManager::LocalAvatarLoaded() {
    return Slot<Loaded>().value;
}

bool& NetworkManager::AvatarsLoaded() {
    return Slot<AllLoaded>().value;
}

Event<>& NetworkManager::OnLocalAvatarLoaded() {
    return Slot<Event<>>();
}

namespace {
// Slot<Event<>> already belongs to OnLocalAvatarLoaded. The wrapper gives this event another slot;
// without it, raising one would also call the listeners of the other.
struct ExternalLoad {
    Event<> event;
};
struct SpawnQueue {
    std::deque<Ref<Node>> avatars;
};
}  // namespace

Event<>& NetworkManager::OnExternalAvatarBeginningLoad() {
    return Slot<ExternalLoad>().event;
}

std::deque<Ref<Node>>& NetworkManager::AvatarSpawnQueue() {
    return Slot<SpawnQueue>().avatars;
}

// The queue lies in a slot and would outlive the manager, and with it the references to the nodes
// in it.
void NetworkManager::OnDestroy() {
    AvatarSpawnQueue() = {};
}

// Looks up with find, since operator[] would leave an empty entry for each actor asked about.
Ref<Node> NetworkManager::AvatarOf(int actor) const {
    const auto found = _remoteAvatars.find(actor);
    return found == _remoteAvatars.end() ? Ref<Node>() : found->second;
}

void NetworkManager::OnEnable() {
    RoomBehaviour::OnEnable();
    if (debugText) debugText->GetNode().SetActive(false);
    CallAfter("_offlineFallback",
              room::DeviceStatusManager::Instance() && room::DeviceStatusManager::IsConnected()
                  ? kOnlineFallbackSeconds
                  : kOfflineFallbackSeconds,
              {this, &NetworkManager::_offlineFallback});
    // A component that comes after the join has missed its news.
    if (Client::Current().InRoom()) OnJoinedRoom();
}

/// Without a room the user still sees their own hands and reflection.
void NetworkManager::_offlineFallback() {
    // Both conditions are tested when the time is up and not when the call is made. With a
    // connection by then, the spawning is left to OnJoinedRoom.
    if (!room::Connection::IsConnected() && !_localAvatar) _spawnLocalAvatar();
}

void NetworkManager::_spawnLocalAvatar() {
    // A spawn may still be waiting when the next request comes. If the fallback starts it at 2 s
    // and the room is joined at 3 s, the second call returns here, and the first coroutine
    // announces the avatar when it ends.
    if (_spawn.IsRunning() || _localAvatar) return;
    _spawn = _spawning();
}

Task<> NetworkManager::_spawning() {
    const auto& login = session::LoginState::Current();
    // Readiness of the login counts only where login.actions is set. The last condition asks for
    // one of the two sources from which the play area is taken below.
    co_await Until([&] {
        return toolkit::Rig::Head() && _allowAvatar && (!login.actions || login.IsReady) &&
               (interaction::XRHelper::isSetupLoaded() || toolkit::Rig::Head()->Parent());
    });
    // The boundaries of the setup come first; the parent of the rig's head is used when there are
    // none.
    Ref<Node> playArea = interaction::XRHelper::getSetupBoundaries();
    if (!playArea) playArea = toolkit::Rig::Head()->Parent();
    CameraRig = playArea;
    _localAvatar = scene::Build("LocalAvatar", localAvatarPrefab, {.parent = playArea});
    _localView = _localAvatar->Get<relay::View>();
    // Without a headset the rig's head moves in the play area, and the older avatar follows it.
    if (!core::DeviceInfo::IsHeadsetConnected() || !core::DeviceInfo::IsHmdPresent()) {
        if (const auto driver = _localAvatar->GetInChildren<classic::ClassicLocalDriver>(scene::Search::All))
            driver->SetHeadTransform(toolkit::Rig::Head()->Parent(), playArea);
    }
    // Set before the event is raised, so that a listener who reads the flag finds it true.
    LocalAvatarLoaded() = true;
    OnLocalAvatarLoaded()();
    // The room may have been joined during the wait, when OnJoinedRoom had no avatar to announce.
    // Without a room, the next join announces it.
    if (Client::Current().InRoom()) _announceLocalAvatar();
}

// An avatar made offline is kept and only announced; otherwise the spawn announces it at its end.
// onConnect can therefore be raised before the local avatar exists.
void NetworkManager::OnJoinedRoom() {
    if (!_localAvatar) {
        _spawnLocalAvatar();
    } else {
        _announceLocalAvatar();
    }
    onConnect();
}

// The view loses its id with each room, so this also covers a reconnection.
void NetworkManager::_announceLocalAvatar() {
    if (!_localView || !Client::Current().InRoom()) return;
    // An id of 0 means that none is allocated. A view that still has its id keeps it and is simply
    // announced again.
    if (_localView->Id() == 0) {
        if (App::Current().Options().isDebugBuild)
            CallAfter("TakeOwnership", 5, [] { Log::Info("---- Take ownership local avatar"); });
        if (!_localView->AllocateId()) {
            Log::Error("Failed to allocate a ViewId.");
            _localAvatar->Destroy();
            // Cleared so that _spawnLocalAvatar, which returns early while an avatar is set, can
            // build a new one at the next join.
            _localAvatar = nullptr;
            return;
        }
    }
    EnsureLook();
    _announce({});
}

// The local avatar itself stays, so the next OnJoinedRoom takes the announcing branch instead of
// spawning.
void NetworkManager::OnLeftRoom() {
    AvatarsLoaded() = LocalAvatarLoaded() = false;
}

void NetworkManager::OnPlayerEnteredRoom(relay::Player& player) {
    // A substitute that hides the local avatar announces itself in its place.
    if (_localAvatar && !_localAvatar->IsActiveSelf()) return;
    // Only the newcomer is told. While the local avatar is still being spawned there is no view to
    // name; _announceLocalAvatar tells the room later.
    if (_localView && _localView->Id() != 0)
        _announce(player.ActorNumber());
    else if (App::Current().Options().isDebugBuild)
        Log::Info("Can't spawn remote avatars because we have no local one");
}

void NetworkManager::OnPlayerLeftRoom(relay::Player& player) {
    if (const Ref<Node> avatar = AvatarOf(player.ActorNumber())) avatar->Destroy();
    _remoteAvatars.erase(player.ActorNumber());
}

// With a newcomer, the event and the name go to that actor alone; without one, the options keep
// their defaults and the name goes to the others. OnEvent reads the array by position, so actor
// number and view id must stay in this order.
void NetworkManager::_announce(std::optional<int> newcomer) {
    relay::EventOptions options;
    if (newcomer) options = {.receivers = relay::Receivers::Listed, .actors = {*newcomer}};
    Client& client = Client::Current();
    client.Raise(InstantiateVrAvatarEventCode, Value::Array{client.Me().ActorNumber(), _localView->Id()}, options);
    _localAvatar->Get<AvatarInfo>()->SendName(newcomer ? relay::Address(relay::Actor{*newcomer})
                                                       : relay::Target::Others);
}

void NetworkManager::OnEvent(const relay::RoomEvent& event) {
    if (event.code != InstantiateVrAvatarEventCode) return;
    const int actor = event.data.At(0).AsInt32(), viewId = event.data.At(1).AsInt32();
    // The sender must name itself and a view that it created. An event from actor 3 that names
    // actor 5 is refused, and so is one that names actor 3 with a view created by 5.
    if (actor != event.info.senderActor || relay::CreatorOf(viewId) != actor)
        throw ValueError("A player announced an avatar that is not their own");
    if (const Ref<Node> known = AvatarOf(actor)) {
        // The same announcement can arrive more than once; a repeated view id leaves the avatar as
        // it is.
        if (known->Get<relay::View>()->Id() == viewId) return;
        // A substitute stands in for the player's avatar, or the avatar comes back after one.
        known->Destroy();
        _remoteAvatars.erase(actor);
    }
    // The id is taken by some other view here, since the player's own known view was compared
    // above. The player is then left without an avatar.
    if (relay::View::Find(viewId)) {
        Log::Warning("Remote avatar spawn error. Target View Id already exists. PlayerId: {} ViewId: {}", actor,
                     viewId);
        return;
    }
    // Refers to the viewId of this call, so it must have run by the time OnEvent returns.
    const auto identify = [&](Node& root) { root.Get<relay::View>()->SetId(viewId); };
    _remoteAvatars[actor] =
        scene::Build("RemoteAvatar", remoteAvatarPrefab, {.pose = Pose{kOutOfSight, {}}, .prepare = identify});
}

}  // namespace atrium::avatar
