// The table of views, and the messages that concern them. Spawning and destroying are in ViewsSpawning.cpp.

#include "platform/relay/Views.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/relay/Sending.h"
#include "platform/scene/Scenes.h"

namespace atrium::relay {

Views& Views::Current() {
    return Slot<Views>();
}

Views::Views() : _client(Client::Current()) {
    scene::SceneEvents::Current().OnLoaded.Add(this,
                                               [this](scene::Scene& scene, scene::LoadMode) { _adoptScene(scene); });
    App::Current().On(Phase::Update).Add(this, [this] {
        // While in a room, held calls wait for as long as the client reports that it is not
        // dispatching; outside a room they are tried on every update.
        if (!_client.InRoom() || _client.IsDispatching()) _releaseHeldCalls();
    });
}

Ref<View> Views::Find(int id) const {
    return _find(id);
}

View* Views::_find(int id) const {
    const size_t place = _place(id);
    // Null both for an id with no entry and for an entry whose view is gone.
    return _isAt(place, id) ? _inOrder[place].second.Get() : nullptr;
}

std::vector<Ref<View>> Views::All() const {
    std::vector<Ref<View>> all;
    // The result is a copy, so callers may change the table while they walk it, as `_leaveRoom`
    // does when it takes ids away.
    for (const auto& [id, view] : _inOrder) {
        if (view) all.push_back(view);
    }
    return all;
}

bool Views::_register(View& view, int id) {
    // A view may take the id it already has, since only another live holder counts as a conflict.
    // An entry whose view is gone does not block the id.
    Ref<View> holder = Find(id);
    if (id < 0 || (holder && holder != &view)) {
        Log::Error("{} cannot take the view id {}: {}", view.GetNode().name, id,
                   holder ? "it is " + holder->ToString() : "it is negative");
        return false;
    }
    // The old id is given up only if the table still has this view under it. A view dropped by
    // `_destroyHere` keeps its id, which may belong to another view by now.
    if (Find(view._id) == &view) _drop(view._id);
    view._id = id;
    // 0 means no id: the view has left the table and is not entered again.
    if (id == 0) return true;
    _put(id, view);
    int& lastSerial = _lastSerials[CreatorOf(id)];
    // Id 20007 belongs to actor 2 and has serial 7, so the next free id sought for that actor is
    // 20008 at the earliest. A lower serial never turns the count back.
    lastSerial = std::max(lastSerial, id % kViewsPerActor);
    return true;
}

void Views::_put(int id, View& view) {
    const size_t place = _place(id);
    // Inserting at the lower bound keeps the array sorted, on which every lookup by `_place`
    // depends. An entry that is already there, perhaps with its view gone, is reused.
    if (!_isAt(place, id)) _inOrder.emplace(_inOrder.begin() + ptrdiff_t(place), id, nullptr);
    _inOrder[place].second = view;
}

void Views::_drop(int id) {
    const size_t place = _place(id);
    if (_isAt(place, id)) _inOrder.erase(_inOrder.begin() + ptrdiff_t(place));
}

/// Goes round, so that an id is used again as late as can be. 0 when all are taken.
int Views::_freeId(int creator) {
    // The room starts at 1000, which keeps spawned objects clear of the ids fixed in scenes;
    // players start at 1, as serial 0 is not used.
    int first = creator == kRoomActor ? kLastSceneViewId + 1 : 1;
    int& serial = _lastSerials[creator];
    for (int tries = first; tries < kViewsPerActor; ++tries) {
        // After 9999 the remainder is 0, which `max` lifts back to `first`. The loop makes as many
        // tries as there are serials from `first` up, so each is tried once: 9000 for the room,
        // 9999 for a player.
        serial = std::max(first, (serial + 1) % kViewsPerActor);
        if (int id = creator * kViewsPerActor + serial; !Find(id)) return id;
    }
    Log::Error("Actor {} has no view id left", creator);
    return 0;
}

/// Views on inactive nodes are not created yet, and must be found all the same.
void Views::_adoptScene(scene::Scene& scene) {
    for (const Ref<scene::Node>& root : scene.Roots()) {
        for (const Ref<View>& view : root->GetAllInChildren<View>(scene::Search::All)) view->_takeSceneId();
    }
}

void Views::_enterRoom(const wire::Joined& joined) {
    // Titles are set even for ids that have no view here yet; such a view finds its owner waiting
    // when it is made.
    for (const wire::ViewOwner& each : joined.owners) _title(each.view).confirmed = each.owner;
    Client::_controlChanged();
    _resendStreams();
}

void Views::_leaveRoom(int localActor) {
    // With local actor 2, a spawned object goes whoever made it, and so does a hand-made view
    // 30001; a hand-made 20003 stays and loses its id below.
    _destroyHere(_idsWhere([&](const View& view) {
        return view._objectId != 0 || (!view.IsRoomView() && view.CreatorActor() != localActor);
    }));
    for (const Ref<View>& view : All()) {
        if (!view->IsRoomView()) view->SetId(0);
    }
    // Without titles, `_ownerOf` falls back to the creator for the views that remain, and
    // numbering starts afresh in the next room.
    _titles.clear();
    _lastSerials.clear();
    Client::_controlChanged();
}

void Views::_removePlayer(int actor, bool withObjects) {
    if (withObjects) _destroyHere(_idsWhere([&](const View& view) { return view.CreatorActor() == actor; }));
    // Only the confirmed owner changes. A request of this client's own that is still unanswered
    // goes on deciding what `_ownerOf` returns.
    for (auto& [id, title] : _titles) {
        if (title.confirmed == actor) title.confirmed = kRoomActor;
    }
    Client::_controlChanged();
}

// Returns false, with the payload unread, for an op that does not concern views.
bool Views::_handle(wire::Op op, wire::Reader& reader) {
    switch (op) {
        case wire::Op::Call: _onCall(reader.Rest<wire::Call>()); return true;
        case wire::Op::Stream: _onStream(reader.Rest<wire::Stream>()); return true;
        case wire::Op::Spawn: _onSpawn(reader.Rest<wire::Spawn>()); return true;
        case wire::Op::Destroy: _destroyHere(reader.Rest<wire::Destroy>().views); return true;
        case wire::Op::OwnerChanged: _onOwnerChanged(reader.Rest<wire::OwnerChanged>()); return true;
        case wire::Op::SpawnRefused: {
            Ref<View> view = Find(reader.Rest<wire::SpawnRefused>().view);
            // The object was built before the server answered, so a refusal takes it down again,
            // with all its views and not just the one named.
            if (view && view->_wasSpawnedHere) _destroyObjectHere(*view);
            return true;
        }
        case wire::Op::OwnerRequest: {
            auto request = reader.Rest<wire::OwnerRequest>();
            Ref<View> view = Find(request.view);
            Ref<Player> player = _client.CurrentRoom()->FindPlayer(request.actor);
            // This only tells the listeners; ownership itself changes when `OwnerChanged` arrives.
            if (view && player) RelayEvents::Current().OnOwnershipRequested(*view, *player);
            return true;
        }
        default: return false;
    }
}

// Ownership. It is kept by id, since the server may speak of a view before this client has made it.

int Views::_ownerOf(int id) const {
    auto found = _titles.find(id);
    if (found == _titles.end()) return CreatorOf(id);
    // While requests are unanswered, the owner this client asked for counts as the owner already.
    return found->second.unanswered > 0 ? found->second.wanted : found->second.confirmed;
}

Views::Title& Views::_title(int id) {
    // A new title starts with the creator as confirmed owner, so making one does not change what
    // `_ownerOf` returns. An existing title is left as it is.
    return _titles.try_emplace(id, Title{.confirmed = CreatorOf(id)}).first->second;
}

void Views::_onOwnerChanged(const wire::OwnerChanged& change) {
    Title& title = _title(change.view);
    title.confirmed = change.owner;
    // Refusals count as answers too. With two requests open, the first answer leaves one, and
    // `wanted` still hides the confirmed owner until the second arrives.
    if (change.askedBy == _client.Me().ActorNumber() && title.unanswered > 0) --title.unanswered;
    Client::_controlChanged();

    Ref<View> view = Find(change.view);
    if (!view) return;
    view->_lastSent = {};
    view->_isDormant = false;
    Ref<Room> room = _client.CurrentRoom();
    // The previous owner is passed on unchecked, so listeners may get an empty reference; a
    // failure is reported only if the asker is still found.
    if (change.granted) {
        RelayEvents::Current().OnOwnershipTransferred(*view, room->FindPlayer(change.previous));
    } else if (Ref<Player> asker = room->FindPlayer(change.askedBy)) {
        RelayEvents::Current().OnOwnershipFailed(*view, *asker);
    }
}

// Calls.

void Views::_onCall(const wire::Call& call) {
    Ref<View> view = Find(call.view);
    if (!view) return Log::Warning("Dropped the call {:.80} to view {}, which does not exist", call.name, call.view);
    // Starting new objects now, ahead of their phase, lets the call keep its place among its sender's messages.
    if (!view->_isReadyForCalls() && view->GetNode().IsActive()) App::Current().On(Phase::Start)();
    // Objects that have just started may have destroyed this view.
    if (!view) return;

    // Even a call that can run at once joins the view's held calls first, where earlier ones may
    // still be waiting.
    view->_hold({call.name, call.arguments, _client._info(call.stamp.sender, call.stamp.time)});
    if (view->_isReadyForCalls()) view->_releaseHeldCalls();
}

void Views::_releaseHeldCalls() {
    // The list is emptied before any call runs, so views added by those calls go into the new list
    // and do not disturb this loop. Views that are still not ready are put back.
    for (const Ref<View>& view : std::exchange(_holding, {})) {
        if (!view || view->_heldCalls.empty()) continue;
        if (view->_isReadyForCalls()) {
            view->_releaseHeldCalls();
        } else {
            _holding.push_back(view);
        }
    }
}

// Streams.

namespace {

/// The streams of one round of sends, by group and delivery in that order. They keep their arrays from round to
/// round, to spare the heap.
struct StreamBatches {
    std::vector<std::pair<std::pair<uint8_t, Delivery>, wire::Stream>> batches;

    wire::Stream& Of(std::pair<uint8_t, Delivery> key) {
        auto found = std::ranges::lower_bound(batches, key, {}, [](const auto& batch) { return batch.first; });
        // The reference returned is good only until another key is inserted, which may move the
        // streams.
        if (found == batches.end() || found->first != key) found = batches.insert(found, {key, {.group = key.first}});
        return found->second;
    }
};

}  // namespace

void Views::_writeStreams() {
    // Entries whose view is gone are swept out here; until then, lookups treat them as missing.
    if (std::ranges::any_of(_inOrder, [](const auto& entry) { return !entry.second; })) {
        std::erase_if(_inOrder, [](const auto& entry) { return !entry.second; });
    }
    auto& batches = Slot<StreamBatches>();
    auto send = [&](Delivery delivery, wire::Stream& stream) {
        // Batches outlive the round, so a group used earlier may have nothing to send now.
        if (stream.views.empty()) return;
        stream.stamp = {.time = _client.ServerTimestamp()};
        _client._send(stream, delivery);
        stream.views.clear();
    };

    // A component that writes may add or destroy views; the list is kept between sends to spare the heap.
    _streaming.clear();
    const Room* room = _client.CurrentRoom().Get();
    for (const auto& [id, view] : _inOrder) {
        if (!view || view->observed.empty() || view->streamMode == StreamMode::Off) continue;
        // Losing the control or the group ends the rest, which the loop below sees to.
        if (view->_isDormant && room && view->IsMine() && room->IsSending(view->group)) continue;
        _streaming.push_back(view);
    }
    for (const Ref<View>& view : _streaming) {
        if (!view) continue;
        // A view that cannot send forgets what it sent last and wakes up, so it starts afresh when
        // it may send again.
        if (!view->IsMine() || !view->HasStarted() || !view->IsActiveAndEnabled() ||
            !_client.CurrentRoom()->IsSending(view->group)) {
            view->_lastSent = {};
            view->_isDormant = false;
            continue;
        }
        wire::ViewState update{view->_id};
        std::optional<Delivery> delivery = view->_writeStream(update.state);
        if (!delivery) continue;
        wire::Stream& stream = batches.Of({view->group, *delivery});
        stream.views.push_back(std::move(update));
        // With a limit of 10, 23 views in one batch go out as two full streams here and a last one
        // of 3 after the loop.
        if (int(stream.views.size()) >= _client.settings.viewsPerUpdate) send(*delivery, stream);
    }
    for (auto& [key, stream] : batches.batches) send(key.second, stream);
    _streaming.clear();
}

void Views::_onStream(const wire::Stream& stream) {
    MessageInfo info = _client._info(stream.stamp.sender, stream.stamp.time);
    for (const wire::ViewState& update : stream.views) {
        View* view = _find(update.view);
        // Updates from anyone but the view's controller are ignored, such as those a former owner
        // sent before it heard of the change.
        if (view && view->IsActiveAndEnabled() && view->ControllerActor() == info.senderActor)
            view->_readStream(update.state, info);
    }
}

void Views::_resendStreams() {
    for (const Ref<View>& view : All()) {
        view->_lastSent = {};
        view->_isDormant = false;
    }
}

}  // namespace atrium::relay
