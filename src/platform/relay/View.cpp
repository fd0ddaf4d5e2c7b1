/*
 * Carries named calls and component state between a view's local handlers and the other clients. A
 * call is first turned into a `Plan`, which settles separately whether it is sent and whether it
 * runs here; a local run goes to the bindings at once or waits in `_heldCalls` until
 * `_releaseHeldCalls`. State leaves through `_writeStream` and arrives through `_readStream`, and
 * a part is matched to its component only by its index in `observed`. Owners are looked up in
 * `Views`; the controller is derived from the owner and the room's players, and cached.
 */
#include "platform/relay/View.h"

#include <algorithm>

#include "platform/relay/Sending.h"
#include "platform/relay/Views.h"

namespace atrium::relay {
namespace {

constexpr size_t kMaxHeldCalls = 4096;

/// How a call reaches the other clients, if it does, and whether it runs here at once.
struct Plan {
    // Empty when nothing is to be sent.
    std::optional<wire::Route> route;
    bool runsHere = false;
};

Plan PlanForActor(int actor, int me) {
    if (actor == me) return {.runsHere = true};
    return {wire::Route{Receivers::Listed, {actor}}};
}

Plan PlanCall(const Address& to, const View& view, Client& client) {
    int me = client.Me().ActorNumber();
    // An actor in the address wins: `target` then merely holds its default, `All`.
    if (to.actor) return PlanForActor(*to.actor, me);
    constexpr Caching kBuffered = Caching::WhileSenderStays;
    switch (to.target) {
        case Target::All: return {wire::Route{Receivers::Others}, true};
        case Target::Others: return {wire::Route{Receivers::Others}};
        // The sender is among these receivers and gets its own copy back from the server, so
        // `runsHere` stays false; otherwise the call would run here twice.
        case Target::AllViaServer: return {wire::Route{Receivers::All}};
        case Target::AllBuffered: return {wire::Route{.receivers = Receivers::Others, .caching = kBuffered}, true};
        case Target::OthersBuffered: return {wire::Route{.receivers = Receivers::Others, .caching = kBuffered}};
        case Target::AllBufferedViaServer: return {wire::Route{.receivers = Receivers::All, .caching = kBuffered}};
        // This goes to the controller, so a call for an owner who is away reaches the master.
        case Target::Owner: return PlanForActor(view.ControllerActor(), me);
        case Target::Master: return client.IsMaster() ? Plan{.runsHere = true} : Plan{wire::Route{Receivers::Master}};
    }
    return {};
}

/// With nobody else there, this client is "all" and the master too.
Plan Localize(const Plan& plan) {
    // A plan without a route counts as `Others`, which leaves `runsHere` alone to decide.
    // `AllViaServer` has a route to `All` and so becomes a local run, while `Others` or another
    // listed actor comes to nothing.
    Receivers receivers = plan.route ? plan.route->receivers : Receivers::Others;
    return {.runsHere = plan.runsHere || receivers == Receivers::All || receivers == Receivers::Master};
}

}  // namespace

void detail::CheckArgumentCount(size_t given, size_t expected) {
    if (given != expected) throw ValueError(fmt::format("expected {} arguments, got {}", expected, given));
}

// Identity.

Ref<View> View::Of(const scene::Component& component) {
    return component.GetNode().GetInParents<View>(scene::Search::All);
}
Ref<View> View::Find(int id) {
    return Views::Current().Find(id);
}

void View::OnCreate() {
    _takeSceneId();
}

void View::_takeSceneId() {
    // The flag is set last, once there is a scene id to try. An attempt that fails is not
    // repeated, while a view whose `sceneId` is still 0 can try later.
    if (_id == 0 && sceneId != 0 && !std::exchange(_triedSceneId, true)) SetId(sceneId);
}

bool View::SetId(int id) {
    return Views::Current()._register(*this, id);
}
bool View::AllocateId() {
    return Client::Current().InRoom() && _allocate(Client::Current().Me().ActorNumber());
}
bool View::AllocateRoomId() {
    return Client::Current().IsMaster() && _allocate(kRoomActor);
}

bool View::_allocate(int creator) {
    // A view that has an id already gets 0 here, which the next line treats like finding no free
    // one.
    int id = _id == 0 ? Views::Current()._freeId(creator) : 0;
    return id != 0 && SetId(id);
}

bool View::IsNetworked() const {
    return Client::Current().InRoom() && Find(_id) == this;
}
std::string View::ToString() const {
    return fmt::format("View {} on {}", _id, GetNode().name);
}

// Ownership.

int View::OwnerActor() const {
    return Views::Current()._ownerOf(_id);
}
bool View::AmOwner() const {
    return OwnerActor() == Client::Current().Me().ActorNumber();
}
bool View::IsMine() const {
    return ControllerActor() == Client::Current().Me().ActorNumber();
}

Ref<Player> View::Owner() const {
    Ref<Room> room = Client::Current().CurrentRoom();
    if (!room) return {};
    // While `OnPlayerLeft` is raised, the player is out of the room's list and only in `_leaver`.
    // Looking there lets a handler still learn whose view this was.
    bool isLeaving = room->_leaver && room->_leaver->ActorNumber() == OwnerActor();
    return isLeaving ? Ref<Player>(*room->_leaver) : room->FindPlayer(OwnerActor());
}

bool View::HasOwner() const {
    const Room* room = Client::Current()._room.get();
    if (!room) return false;
    const int owner = OwnerActor();
    // Has to follow the same rule as `Owner`, the leaver included.
    return room->_find(owner) || (room->_leaver && room->_leaver->ActorNumber() == owner);
}

Ref<Player> View::Controller() const {
    Ref<Room> room = Client::Current().CurrentRoom();
    if (!room || _id == 0) return Client::Current().Me();
    Ref<Player> owner = room->FindPlayer(OwnerActor());
    // Unlike `Owner`, this does not look at the leaver: control has passed to the master by the
    // time `OnPlayerLeft` is raised.
    return owner && !owner->IsInactive() ? owner : room->Master();
}

int View::ControllerActor() const {
    // As `Controller` decides, without a reference to anybody: every view asks this at every send.
    Client& client = Client::Current();
    const Room* room = client._room.get();
    if (!room || _id == 0) return client.Me().ActorNumber();
    const uint64_t epoch = Client::_controlEpoch();
    // The id and the client are compared as well as the epoch, since the answer belongs to one id
    // in one client's room.
    if (_control.epoch == epoch && _control.client == &client && _control.id == _id) return _control.actor;
    // Stands only when neither an active owner nor the master is found. With owner 4 inactive and
    // master 2 present, the result is 2.
    int actor = kRoomActor;
    if (const Player* owner = room->_find(OwnerActor()); owner && !owner->IsInactive()) {
        actor = owner->ActorNumber();
    } else if (room->_find(room->_master)) {
        actor = room->_master;
    }
    _control = {epoch, &client, _id, actor};
    return actor;
}

void View::RequestOwnership() {
    if (!IsNetworked() || AmOwner()) return;
    Client& client = Client::Current();
    if (ownership == Ownership::Request) {
        client._send(wire::OwnerRequest{_id});
    } else {
        TransferOwnership(client.Me());
    }
}

void View::TransferOwnership(int actor) {
    // The send comes first, so that a transfer that could not be queued leaves the wanted owner as
    // it was.
    if (!IsNetworked() || !Client::Current()._send(wire::Transfer{_id, actor, ownership})) return;
    Views::Title& title = Views::Current()._title(_id);
    title.wanted = actor;
    // Counts the transfers still open: two in a row add 2 here, and `wanted` names the later
    // actor.
    ++title.unanswered;
    Client::_controlChanged();
}

// Calls.

void View::Unbind(const Object* owner) {
    // Bindings whose owner no longer lives go too, whichever owner was asked for.
    std::erase_if(_bindings, [&](const Binding& binding) { return !binding.owner || binding.owner == owner; });
}

void View::RemoveBufferedCalls(std::string_view name) {
    if (IsNetworked()) Client::Current()._send(wire::ForgetCalls{_id, std::string(name)});
}

void View::_call(Address to, std::string_view name, Value arguments, bool sealed) {
    Client& client = Client::Current();
    Plan plan = PlanCall(to, *this, client);
    if (!IsNetworked()) plan = Localize(plan);
    // One timestamp serves the message and the local run, so that handlers see the same time on
    // either side.
    int32_t now = client.ServerTimestamp();
    // `Localize` has removed the route outside a room, so there is a room to ask here. A muted
    // group stops the sending only; the local run below still takes place.
    if (plan.route && client.CurrentRoom()->IsSending(group)) {
        plan.route->group = group;
        client._send(wire::Call{{.time = now}, *plan.route, _id, std::string(name), arguments}, Delivery::Reliable,
                     sealed);
    }
    if (!plan.runsHere) return;

    HeldCall call{std::string(name), std::move(arguments), client._info(client.Me().ActorNumber(), now)};
    // Once one call waits, later ones queue behind it, which keeps them in order. With nothing
    // waiting, a view that is not ready still runs a call that already has a binding.
    bool mustWait = !_heldCalls.empty() || (!_isReadyForCalls() && _findBindings(name).empty());
    mustWait ? _hold(std::move(call)) : _run(call);
}

bool View::_sendElsewhere(Address to, std::string_view name, wire::ArgumentsInPlace arguments) {
    Client& client = Client::Current();
    Plan plan = PlanCall(to, *this, client);
    if (!IsNetworked()) plan = Localize(plan);
    if (plan.runsHere) return false;
    if (plan.route && client.CurrentRoom()->IsSending(group)) {
        plan.route->group = group;
        client._send(wire::CallInPlace{{.time = client.ServerTimestamp()}, *plan.route, _id, name, arguments});
    }
    // True even if a muted group kept the call from being sent: it is dealt with, and `Call` must
    // not go on to `_call`.
    return true;
}

/// Once ready, always ready: an object that was put away again still has its handlers.
bool View::_isReadyForCalls() const {
    return HasStarted() || (!IsEnabled() && GetNode().IsActive());
}

// Gives copies, so that handlers may bind and unbind while `_run` goes through them.
std::vector<View::Binding> View::_findBindings(std::string_view name) const {
    std::vector<Binding> found;
    auto collect = [&](const View& view) {
        for (const Binding& binding : view._bindings) {
            if (binding.owner && binding.name == name) found.push_back(binding);
        }
    };
    collect(*this);
    // The view's own bindings win; nested views are searched only when it has none of that name.
    if (!found.empty()) return found;
    // Components further down bind to the view nearest to them. Other objects that merely hang here are left out.
    for (const Ref<View>& nested : GetNode().GetAllInChildren<View>(scene::Search::All)) {
        // Without the test for 0, views that have no object id would pass for parts of one object.
        if (nested->_id == 0 || (_objectId != 0 && nested->_objectId == _objectId)) collect(*nested);
    }
    return found;
}

void View::_run(const HeldCall& call) {
    Ref<View> self = this;  // a handler may destroy it
    bool wasHandled = false;
    std::string fault = "nothing is bound to it";
    for (const Binding& binding : _findBindings(call.name)) {
        std::function<void()> ready;
        try {
            // This only prepares the call. An error here means that this binding does not fit, and
            // the next one gets its turn; the prepared function runs outside this `try`.
            ready = binding.handler(call.arguments.AsArray(), call.info);
        } catch (const std::exception& error) {
            fault = error.what();
            continue;
        }
        wasHandled = true;
        // A handler that ran earlier may have destroyed this owner.
        if (binding.owner) Guarded(ready);
    }
    // One binding that fitted is enough to keep this quiet. `self` is empty if a handler destroyed
    // the view, whose node can then no longer be named.
    if (!wasHandled && self) {
        Log::Warning("Dropped the call {:.80} from actor {} to {}: {}", call.name, call.info.senderActor, ToString(),
                     fault);
    }
}

void View::_hold(HeldCall call) {
    // At the limit the new call is dropped, and those already waiting keep their places.
    if (_heldCalls.size() == kMaxHeldCalls) return Log::Warning("Too many calls wait for {} to start", ToString());
    // Enters the view once per queue, with its first call.
    if (_heldCalls.empty()) Views::Current()._holding.emplace_back(this);
    _heldCalls.push_back(std::move(call));
}

void View::_releaseHeldCalls() {
    Ref<View> self = this;
    // The queue is taken out of the view first, so that a handler that adds calls does not change
    // the list being walked.
    for (const HeldCall& call : std::exchange(_heldCalls, {})) {
        if (self) _run(call);
    }
}

// The stream.

void View::Observe(scene::Component& component) {
    _isDormant = false;
    if (std::ranges::find(observed, Ref<scene::Component>(component)) == observed.end())
        observed.emplace_back(component);
}

/// Gives how the state should travel, if it should.
/// The observed component as an `IObserved`, cast once for as long as it stays in its place and alive: a view
/// is written at every send and read at every update.
IObserved* View::_observedAt(size_t i) {
    if (_casts.size() < observed.size()) _casts.resize(observed.size());
    auto& [component, cast] = _casts[i];
    scene::Component* current = observed[i].Get();
    // A component that is gone makes the cast below run on null, which gives null, so its old
    // pointer is never handed out.
    if (!current || component.Get() != current) {
        component = observed[i];
        cast = dynamic_cast<IObserved*>(current);
    }
    return cast;
}

// Gives nothing, and leaves `state` alone, when there is nothing to send. In `UnreliableOnChange`,
// writing 1, 2, 2, 2 sends 1 and 2 unreliably, then 2 once more reliably, then nothing.
std::optional<Delivery> View::_writeStream(Value& state) {
    // A component that changes the list while writing is not asked again until the next send.
    const size_t count = observed.size();
    const bool changesOnly = streamMode == StreamMode::ReliableOnChange || streamMode == StreamMode::UnreliableOnChange;
    _isDormant = false;
    // While there are components, an emptied `_lastSent` or a list of another length fails this
    // test, so they are asked to write even if they are still.
    if (changesOnly && _isAtRest && _lastSent.size() == count) {
        bool isStill = true, stirs = true;
        for (size_t i = 0; i < count && isStill; ++i) {
            const IObserved* source = _observedAt(i);
            isStill = source && source->IsStill();
            stirs = stirs && source && source->StirsItsView();
        }
        if (isStill) {
            _isDormant = stirs;
            return {};
        }
    }
    Value::Array& parts = _state.EditArray();
    parts.resize(count);
    bool isEmpty = true;
    for (size_t i = 0; i < count && i < observed.size(); ++i) {
        Value::Array& values = parts[i].EditArray();
        values.clear();
        StreamWriter writer(values);
        if (IObserved* source = _observedAt(i)) Guarded([&] { source->WriteStream(writer); });
        // A part that wrote nothing keeps its place as an empty array, so that the indices after
        // it still match on the other side.
        isEmpty &= values.empty();
    }
    if (isEmpty) return {};
    if (streamMode == StreamMode::Reliable || streamMode == StreamMode::Unreliable) {
        state = _state;
        return streamMode == StreamMode::Reliable ? Delivery::Reliable : Delivery::Unreliable;
    }

    const auto valuesOf = [](const Value& part) -> const Value::Array& { return part.AsArray(); };
    if (!std::ranges::equal(_lastSent, parts, {}, {}, valuesOf)) {
        _lastSent.resize(count);
        for (size_t i = 0; i < count; ++i) _lastSent[i] = parts[i].AsArray();
        state = _state;
        // A reliable send needs no repeat, so the view is at rest at once; after an unreliable
        // one, the next unchanged write has to confirm it.
        _isAtRest = streamMode == StreamMode::ReliableOnChange;
        return _isAtRest ? Delivery::Reliable : Delivery::Unreliable;
    }
    // The state in which it comes to rest must not be lost.
    if (std::exchange(_isAtRest, true)) return {};
    state = _state;
    return Delivery::Reliable;
}

void View::_readStream(const Value& state, const MessageInfo& info) {
    std::vector<Ref<scene::Component>> readers = observed;
    // Parts without a component here, and components without a part, are passed over.
    for (size_t i = 0; i < std::min(readers.size(), state.Size()); ++i) {
        try {
            StreamReader reader(state.At(i));
            // A reader may change the list; the others are read as it was.
            IObserved* target = i < observed.size() && observed[i] == readers[i]
                                    ? _observedAt(i)
                                    : dynamic_cast<IObserved*>(readers[i].Get());
            if (target && reader.Remaining() > 0) target->ReadStream(reader, info);
        } catch (const ValueError& error) {
            Log::Warning("Dropped an update from actor {} to {}: {}", info.senderActor, ToString(), error.what());
        } catch (...) {
            Log::CurrentException();
        }
    }
}

}  // namespace atrium::relay
