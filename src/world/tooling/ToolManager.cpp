/*
 * Carries requests to add or remove tools to the master and acts on them there. SpawnViaMaster
 * raises an event, the master's _handleDynamicTools checks it, and ParseSpawnData makes the tool.
 * KillPhotonObject sends a removal the same way, or carries it out if this client is the master.
 * Ids can be reserved by an event that makes clients put empty views in place of the ones that go.
 */
#include "world/tooling/ToolManager.h"

#include <algorithm>
#include <ranges>

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/room/Connection.h"
#include "world/room/tools/IToolConfig.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/session/SessionController.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::tooling {

using relay::Client;
using relay::View;
using relay::Views;
using scene::Node;

namespace {

/// How long a second request from the same source counts as a repeat of the first.
constexpr float kRepeatSeconds = 0.3f;
/// Lets the transfers of ownership reach everybody before the objects go.
constexpr float kTransferSettleSeconds = 0.13f;
// Below 1, so it fails the test for a repeated source in _handleDynamicTools.
constexpr int kNoSource = -1;

Value TextOrNull(const std::string& text) {
    return text.empty() ? Value() : Value(text);
}

// Decides on the master whether an actor's request to delete is followed. An object with a session
// controller or spawn manager in it is refused whoever asks. Otherwise it passes when it belongs
// to the room, was made by the asker, or is a tool.
bool MayRemove(int actor, const View& view) {
    const Node& node = view.GetNode();
    if (node.GetInChildren<SessionController>(scene::Search::All) ||
        node.GetInChildren<SpawnManager>(scene::Search::All))
        return false;
    // What a player made and is no tool is that player's avatar or rig.
    return view.IsRoomView() || view.CreatorActor() == actor || node.Get<room::ToolInstance>();
}

}  // namespace

// An empty result is normal while connected: the tool appears later, when the master has handled
// the event.
Ref<Node> ToolManager::SpawnViaMaster(const model::SpawnInfo& spawnInfo, bool allowOffline) {
    if (allowOffline && !room::Connection::IsConnected()) return ParseSpawnData(spawnInfo);
    Client::Current().Raise(model::PhotonEvents::DynamicToolInstantiate, spawnInfo.GetData(),
                            {.receivers = relay::Receivers::Master});
    Client::Current().Flush();
    return {};
}

Ref<Node> ToolManager::ParseSpawnData(const model::SpawnInfo& info) {
    // Positions matter here: config, identity, parent and saved items stand at 3, 4, 6 and 7, the
    // indices that the header names. A new value belongs at the end.
    const Value::Array data{info.senderId,
                            info.autoGrab,
                            info.isLeft,
                            info.config,
                            TextOrNull(info.instanceConfig),
                            info.sourceViewId,
                            TextOrNull(info.parentInfo),
                            TextOrNull(info.saveItemsData)};
    if (room::Connection::IsConnected()) {
        const Ref<Node> tool = Views::Current().SpawnForRoom(info.tool, info.GetPose(), data);
        Client::Current().Flush();
        return tool;
    }
    const scene::Template source = scene::FindTemplate(info.tool);
    if (!source) return {};
    Node& tool = scene::Instantiate(source, {.pose = info.GetPose()});
    // Offline there is no network instantiation to carry the data, so it is handed to the two
    // components directly.
    if (auto config = tool.Get<room::IToolConfig>()) config->ParseInstantiationData(data);
    if (auto snap = tool.Get<interaction::SnapOnSpawn>()) snap->SetConfig(data);
    return tool;
}

Task<> ToolManager::KillPhotonObject(Ref<View> view) {
    if (!view) co_return;
    Client& client = Client::Current();
    // Another client only asks. The request comes back into this method on the master through
    // _handleDelete, after MayRemove has agreed.
    if (!client.IsMaster()) {
        Log::Info("overridde");
        client.Raise(model::PhotonEvents::DeleteObject, Value::Array{view->Id()},
                     {.receivers = relay::Receivers::Master});
        co_return;
    }
    // Listed before the first wait, so that IsRemoving already answers true during the transfers
    // and a save can leave the object out.
    _removing.push_back(view);
    const int me = client.Me().ActorNumber();
    const std::vector<Ref<View>> views = view->GetNode().GetAllInChildren<View>();
    // A view that has vanished or has no owner does not count as foreign, so the wait below does
    // not hang on it.
    const auto isForeign = [me](const Ref<View>& each) { return each && each->Owner() && each->OwnerActor() != me; };
    for (const Ref<View>& each : views) {
        if (isForeign(each)) each->TransferOwnership(me);
    }
    while (std::ranges::any_of(views, isForeign)) co_await NextFrame();
    co_await Seconds(kTransferSettleSeconds);

    for (size_t i = views.size(); i-- > 0;) {
        // Views may have gone during the waits above, which leaves their references empty.
        if (!views[i]) continue;
        // Detached first, so that a nested networked object is removed by its own Destroy call and
        // not along with its parent.
        views[i]->GetNode().SetParent({});
        views[i]->RemoveBufferedCalls();
        if (View::Find(views[i]->Id())) Views::Current().Destroy(*views[i]);
    }
    // Also clears out entries whose views disappeared in some other way.
    std::erase_if(_removing, [&](const Ref<View>& each) { return !each || each == view; });
}

bool ToolManager::IsRemoving(const View& view) const {
    return std::ranges::any_of(_removing, [&](const Ref<View>& each) { return each == &view; });
}

// Has to be called while the object still stands, since its ids are read from the live views. An
// unknown id reserves nothing.
void ToolManager::ReserveViewId(int viewId) {
    const Ref<View> view = View::Find(viewId);
    if (!view) return;
    std::vector<int> ids;
    for (const Ref<View>& each : view->GetNode().GetAllInChildren<View>(scene::Search::All)) ids.push_back(each->Id());
    ReserveViewId(ids);
}

void ToolManager::ReserveViewId(const std::vector<int>& viewIds) {
    if (viewIds.empty()) return;
    Client::Current().Raise(model::PhotonEvents::ReservePhotonId, relay::ToWire(viewIds),
                            {.receivers = relay::Receivers::All, .caching = relay::Caching::ForTheRoom});
}

void ToolManager::OnDestroy() {
    // If a newer manager has taken the place, its selectors and registry are left alone.
    if (Instance() != this) return;
    ToolSelectorsDict().clear();
    room::ToolRegistry::Clear();
    Instance() = {};
}

void ToolManager::OnEvent(const relay::RoomEvent& event) {
    switch (event.code) {
        case model::PhotonEvents::DynamicToolInstantiate: return _handleDynamicTools(event);
        case model::PhotonEvents::StaticToolInstantiate: return _handleStaticTools(event);
        case model::PhotonEvents::DeleteObject: return _handleDelete(event);
        case model::PhotonEvents::ReservePhotonId: _holdViewIds(relay::FromWire<std::vector<int>>(event.data));
    }
}

void ToolManager::_handleDynamicTools(const relay::RoomEvent& event) {
    if (!Client::Current().IsMaster()) return;
    model::SpawnInfo info = model::SpawnInfo::FromData(event.data.AsArray());
    if (info.tool == SessionController::kTemplate || !Views::Current().templates->Find(info.tool)) {
        return Log::Warning("Dropped a request for the unknown tool \"{}\"", info.tool);
    }
    // A sender other than 0 is replaced by the actor that the event really came from, so a request
    // cannot name somebody else. 0 is kept as it is.
    if (info.senderId != 0) info.senderId = uint8_t(event.info.senderActor);
    // Two requests from source view 12 within 0.3 s make one tool. Sources below 1 are never
    // treated as repeats, and only the latest source is remembered.
    if (_lastSourceViewId >= 1 && _lastSourceViewId == info.sourceViewId) return Log::Error("Same view again");
    _lastSourceViewId = info.sourceViewId;

    ParseSpawnData(info);
    if (auto analytics = view::Analytics::Instance()) analytics->ReportSpawn(info.tool);
    CallAfter("_resetSpawn", kRepeatSeconds, [this] { _lastSourceViewId = kNoSource; });
}

void ToolManager::_handleDelete(const relay::RoomEvent& event) {
    const Ref<View> view = View::Find(event.data.At(0).AsInt32());
    if (!view) return;
    if (!MayRemove(event.info.senderActor, *view)) return Log::Warning("Refused to remove {}", view->ToString());
    KillPhotonObject(view);
}

// Takes the ids by value, because the coroutine may outlive the event that brought them.
Task<> ToolManager::_holdViewIds(std::vector<int> viewIds) {
    if (viewIds.empty()) co_return;
    while (View::Find(viewIds.front())) co_await NextFrame();
    for (const int id : viewIds) {
        // An id that is still in use, or is not positive, is passed over; the others each get a
        // child node whose view occupies the id.
        if (id > 0 && !View::Find(id)) GetNode().AddChild(fmt::format("Reserved viewId: {}", id)).Add<View>().SetId(id);
    }
}

}  // namespace atrium::tooling
