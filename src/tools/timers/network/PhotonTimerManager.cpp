/*
 * Keeps timer syncs by name and passes the room's news on to them: connection starts them,
 * disconnection stops them, and a change of master or a new player leads the master to broadcast.
 * One manager, held in a shared slot, stays across scene loads; creation claims the slot and
 * destruction gives it up. The registry is held twice, as a map for lookups by name and as a list
 * for the handlers to walk, and registering and unregistering must change both. An entry's `Get`
 * can yield null, so its result is tested before use.
 */
#include "tools/timers/network/PhotonTimerManager.h"

#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "tools/timers/network/DebugOverlay.h"
#include "tools/timers/network/PhotonTimerSync.h"

namespace atrium::timers {

namespace {

// Returned by reference, because callers assign to the slot as well as read it.
Ref<PhotonTimerManager>& TheManager() {
    return Slot<Ref<PhotonTimerManager>>();
}

bool IsMaster() {
    return relay::Client::Current().IsMaster();
}

}  // namespace

Ref<PhotonTimerManager> PhotonTimerManager::Instance() {
    // A manager that already exists in a scene is taken before a new one is made.
    if (!TheManager()) TheManager() = scene::FindFirst<PhotonTimerManager>(scene::Search::All);
    // Once the app has quit none is made, so the result can be null and callers have to test it.
    if (!TheManager() && !App::Current().HasQuit()) {
        scene::Node& node = scene::Node::Create("PhotonTimerManager");
        Ref<PhotonTimerManager> made = node.Add<PhotonTimerManager>();
        // `OnCreate` claims the slot too; this fills it only if that has not happened by now.
        if (!TheManager()) TheManager() = made;
    }
    return TheManager();
}

PhotonTimerManager::PhotonTimerManager()
    : _overlay(std::make_unique<DebugOverlay>("Timer Manager Debug", canvas::Place::TopLeft(10, 400, {400, 300}))) {}

// Defined here, where `DebugOverlay` is a complete type, which the `unique_ptr` needs to delete
// it.
PhotonTimerManager::~PhotonTimerManager() = default;

void PhotonTimerManager::OnUpdate() {
    // The second condition gives one more call after `debugMode` is switched off, and that call
    // hides the card. From then on no lines are built.
    if (debugMode || _overlay->IsShown()) _overlay->Show(debugMode, GetDebugOverlayLines());
}

void PhotonTimerManager::OnCreate() {
    // A second manager removes its whole node, and returns before it could take the slot or be
    // kept across loads.
    if (TheManager() && TheManager().Get() != this) {
        GetNode().Destroy();
        return;
    }
    TheManager() = this;
    scene::KeepAcrossLoads(GetNode());
    _debug("PhotonTimerManager initialized");
}

void PhotonTimerManager::OnEnable() {
    auto& news = relay::RelayEvents::Current();
    news.OnConnectedToMaster.Add(this, &PhotonTimerManager::_onConnected);
    news.OnDisconnected.Add(this, &PhotonTimerManager::_onDisconnected);
    news.OnJoinedRoom.Add(this, &PhotonTimerManager::_onJoinedRoom);
    news.OnLeftRoom.Add(this, &PhotonTimerManager::_onLeftRoom);
    news.OnMasterSwitched.Add(this, &PhotonTimerManager::_onMasterSwitched);
    news.OnPlayerEntered.Add(this, &PhotonTimerManager::_onPlayerEntered);
}

void PhotonTimerManager::OnDisable() {
    // Undoes all the subscriptions of `OnEnable` at once, so a disabled manager gets no news and
    // enabling it again does not subscribe twice.
    relay::RelayEvents::Current().RemoveAll(this);
}

void PhotonTimerManager::OnDestroy() {
    _overlay->Destroy();
    // Only the holder clears the slot; a duplicate on its way out must leave the real manager in
    // place.
    if (TheManager().Get() == this) TheManager() = nullptr;
}

// The registry.

void PhotonTimerManager::RegisterTimer(const std::string& timerName, INetworkTimerSync* timerSync) {
    if (timerName.empty()) {
        Log::Error("PhotonTimerManager: Timer name cannot be empty");
        return;
    }
    if (!timerSync) return;
    // The cast goes from the interface across to the component, and gives null for a sync that is
    // no component.
    Entry entry{Ref<scene::Component>(dynamic_cast<scene::Component*>(timerSync)), timerSync};
    if (_registeredTimers.contains(timerName)) {
        Log::Warning("PhotonTimerManager: Timer '{}' already registered, replacing", timerName);
        // The list follows the map, so that the news reaches the sync that the name now stands for.
        INetworkTimerSync* old = _registeredTimers[timerName].sync;
        std::erase_if(_timerSyncList, [&](const Entry& each) { return each.sync == old; });
    }
    _registeredTimers[timerName] = entry;
    _timerSyncList.push_back(entry);
    // A sync registered after the connection was made has missed `_onConnected`, which starts the
    // others, so it is started here.
    if (relay::Client::Current().IsConnected()) timerSync->StartSync();
    _debug("Registered timer: " + timerName);
}

void PhotonTimerManager::UnregisterTimer(const std::string& timerName) {
    auto found = _registeredTimers.find(timerName);
    if (found == _registeredTimers.end()) return;
    // Copied before the map entry goes, and used only for comparing, so the list is cleared of the
    // sync even when it no longer lives and cannot be stopped.
    INetworkTimerSync* sync = found->second.sync;
    if (INetworkTimerSync* live = found->second.Get()) live->StopSync();
    std::erase_if(_timerSyncList, [&](const Entry& each) { return each.sync == sync; });
    _registeredTimers.erase(found);
    _debug("Unregistered timer: " + timerName);
}

INetworkTimerSync* PhotonTimerManager::GetTimer(const std::string& timerName) const {
    auto found = _registeredTimers.find(timerName);
    return found == _registeredTimers.end() ? nullptr : found->second.Get();
}

bool PhotonTimerManager::IsTimerSynchronized(const std::string& timerName) const {
    INetworkTimerSync* sync = GetTimer(timerName);
    // A name that is unknown or whose sync is gone gives false. A client that is not the master
    // counts as synchronized only after its first applied state.
    return sync && sync->IsNetworkActive() && !sync->IsWaitingForSync();
}

void PhotonTimerManager::ForceUpdateAllTimers() {
    // The master's timers are the ones the room follows, so on any other client this does nothing.
    if (!IsMaster()) return;
    for (const Entry& entry : _timerSyncList) {
        if (INetworkTimerSync* sync = entry.Get()) sync->ForceNetworkUpdate();
    }
    _debug("Forced update for all timers");
}

// The room's news.

void PhotonTimerManager::_onConnected() {
    _wasConnected = true;
    _debug("Connected to the master server");
    // Reaches the syncs that were registered before there was a connection, and those stopped by
    // an earlier disconnect.
    for (const Entry& entry : _timerSyncList) {
        if (INetworkTimerSync* sync = entry.Get()) sync->StartSync();
    }
}

void PhotonTimerManager::_onDisconnected(relay::DisconnectCause cause) {
    _wasConnected = false;
    _debug(fmt::format("Disconnected: {}", int(cause)));
    // The entries stay registered, so that the next connection can start them again.
    for (const Entry& entry : _timerSyncList) {
        if (INetworkTimerSync* sync = entry.Get()) sync->StopSync();
    }
}

void PhotonTimerManager::_onJoinedRoom() {
    Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    _debug("Joined room: " + (room ? room->Name() : std::string("None")));
    if (IsMaster()) ForceUpdateAllTimers();
}

void PhotonTimerManager::_onLeftRoom() {
    _debug("Left room");
}

void PhotonTimerManager::_onMasterSwitched(relay::Player& master) {
    _debug("Master client switched to: " + master.Name());
    if (!autoHandleMasterSwitch) return;
    // Asked once, before the loop, so that every sync is told the same role.
    const bool isMaster = IsMaster();
    for (const Entry& entry : _timerSyncList) {
        INetworkTimerSync* sync = entry.Get();
        if (!sync) continue;
        // The role comes first: a forced update is the master's to send, so the sync has to know
        // that it is the master by then.
        sync->HandleAuthorityChange(isMaster);
        if (isMaster) sync->ForceNetworkUpdate();
    }
}

void PhotonTimerManager::_onPlayerEntered(relay::Player& player) {
    _debug("Player entered: " + player.Name());
    // A newcomer has no timer state yet; the forced update spares it the wait for the next regular
    // one.
    if (IsMaster()) ForceUpdateAllTimers();
}

// What it tells.

std::string PhotonTimerManager::GetStatus() const {
    const relay::Client& client = relay::Client::Current();
    Ref<relay::Room> room = client.CurrentRoom();
    std::string status = "PhotonTimerManager Status:\n";
    status += fmt::format("Connected: {}\n", client.IsConnected());
    status += fmt::format("Master Client: {}\n", client.IsMaster());
    status += "Room: " + (room ? room->Name() : std::string("None")) + "\n";
    status += fmt::format("Registered Timers: {}\n", _registeredTimers.size());
    for (const auto& [name, entry] : _registeredTimers) {
        INetworkTimerSync* sync = entry.Get();
        // A name outlives its sync until it is unregistered or replaced, and is listed as "gone"
        // meanwhile; the overlay shows it as "Inactive".
        status += "  - " + name + ": " + (sync ? sync->GetNetworkDebugInfo() : std::string("gone")) + "\n";
    }
    return status;
}

std::vector<std::string> PhotonTimerManager::GetDebugOverlayLines() const {
    const relay::Client& client = relay::Client::Current();
    std::vector<std::string> lines{"=== Photon Timer Manager ===", fmt::format("Connected: {}", client.IsConnected()),
                                   fmt::format("Master: {}", client.IsMaster()),
                                   fmt::format("Timers: {}", _registeredTimers.size())};
    for (const auto& [name, entry] : _registeredTimers) {
        INetworkTimerSync* sync = entry.Get();
        lines.push_back(name + ": " + (sync && sync->IsNetworkActive() ? "Active" : "Inactive"));
    }
    return lines;
}

double PhotonTimerManager::NetworkTime() {
    return relay::Client::Current().ServerTime();
}

int32_t PhotonTimerManager::ServerTimestamp() {
    return relay::Client::Current().ServerTimestamp();
}

Ref<PhotonTimerSync> PhotonTimerManager::CreateNetworkedTimer(scene::Node& node, const std::string& timerName) {
    // The view is added first, so it is on the node by the time the sync is created. Both calls
    // reuse what the node already has.
    node.GetOrAdd<relay::View>();
    PhotonTimerSync& sync = node.GetOrAdd<PhotonTimerSync>();
    // Without a manager, as after the app has quit, the sync is still made and returned, but
    // unregistered.
    if (Ref<PhotonTimerManager> manager = Instance()) manager->RegisterTimer(timerName, &sync);
    return sync;
}

void PhotonTimerManager::_debug(std::string_view message) const {
    if (debugMode) Log::Info("[PhotonTimerManager] {}", message);
}

}  // namespace atrium::timers
