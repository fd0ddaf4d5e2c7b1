/*
 * Records which views belong to which spawned object and who owns them, in step with the cache
 * from which newcomers build the room. A view's creator follows from its id, and `_owners` holds
 * the exceptions. Spawning, destroying and cleaning up must change the records and the cache
 * together, or newcomers would see other objects than the players already there.
 */
#include <algorithm>

#include "server/relay/RelayRoom.h"

namespace atrium::server {
namespace {

using relay::CreatorOf;
using relay::kRoomActor;
using wire::Op;

bool IsSceneView(int view) {
    return view > 0 && view <= relay::kLastSceneViewId;
}

}  // namespace

void RelayRoom::_spawn(Peer& peer, wire::Spawn spawn) {
    // A spawn without views gets 0 here, which `isProper` turns down like any scene view.
    int first = spawn.views.empty() ? 0 : spawn.views.front();
    // The first id decides whether the object is the room's or the player's, and the other ids
    // must agree.
    int creator = CreatorOf(first) == kRoomActor ? kRoomActor : peer.actor;
    auto isProper = [&](int view) { return view > relay::kLastSceneViewId && CreatorOf(view) == creator; };
    if (!isProper(first) || !std::ranges::all_of(spawn.views, isProper))
        throw ValueError("it spawns with ids that are not its own");

    // Both happen to an honest client that has only just ceased to be the master.
    bool isTaken = std::ranges::any_of(spawn.views, [&](int view) { return _objects.contains(view); });
    if (isTaken || (creator == kRoomActor && peer.actor != _master)) return peer.Send(wire::SpawnRefused{first});

    _forgetViews({spawn.views.begin(), spawn.views.end()});  // what came late for an earlier bearer of these ids
    spawn.stamp.sender = peer.actor;
    Bytes message = wire::Encode(spawn);
    _cache.Add({.op = Op::Spawn, .keeper = creator, .sender = peer.actor, .subject = first, .message = message});
    // Every view points to the first, so that destroying the first can find all parts. The first
    // points to itself.
    for (int view : spawn.views) _objects[view] = first;
    _route(peer.actor, {}, message, {});
}

void RelayRoom::_destroy(Peer& peer, const std::vector<int>& views) {
    std::set<int> gone;
    for (int view : views) {
        // The master may destroy anything, others what they own. The remaining views are not an
        // offence and are dealt with at the end.
        if (peer.actor == _master || _ownerOf(view) == peer.actor) gone.insert(view);
    }
    // Destroying an object's first view takes its other views along; destroying another part takes
    // just that part.
    for (auto [view, first] : _objects) {
        if (gone.contains(first)) gone.insert(view);
    }

    // Newcomers will still find scene views and parts of living objects, and must be told to destroy them.
    std::vector<int> traces;
    for (int view : gone) {
        auto object = _objects.find(view);
        if (object == _objects.end() ? IsSceneView(view) : !gone.contains(object->second)) traces.push_back(view);
    }
    _forgetViews(gone);
    // Added after `_forgetViews`, which would remove these entries as well. A wholly destroyed
    // object needs no trace, since its spawn is no longer cached.
    for (int view : traces) {
        _cache.Add({.op = Op::Destroy,
                    .keeper = CreatorOf(view),
                    .sender = peer.actor,
                    .subject = view,
                    .message = wire::Encode(wire::Destroy{{view}})});
    }
    if (!gone.empty()) _route(peer.actor, {}, wire::Encode(wire::Destroy{{gone.begin(), gone.end()}}), {});

    // The sender has destroyed its copies already. It gets back the objects that had just ceased to be its own.
    std::set<int> refused(views.begin(), views.end());
    // Keeps the views that still exist and were not destroyed. Ids the room does not know get no
    // answer.
    std::erase_if(refused, [&](int view) { return gone.contains(view) || !_objects.contains(view); });
    if (refused.empty()) return;
    _cache.Replay(
        peer, [&](const RoomCache::Entry& entry) { return entry.op != Op::Event && refused.contains(entry.subject); });
    for (int view : refused) peer.Send(wire::OwnerChanged{view, _ownerOf(view), peer.actor, relay::kNoActor, true});
}

void RelayRoom::_forgetViews(const std::set<int>& views) {
    _cache.Remove(
        [&](const RoomCache::Entry& entry) { return entry.op != Op::Event && views.contains(entry.subject); });
    // A part keeps its id for as long as its object lives, since newcomers build the whole.
    std::erase_if(_objects, [&](const auto& entry) { return views.contains(entry.second); });
    for (int view : views) _owners.erase(view);
}

void RelayRoom::_cleanUpAfter(int actor) {
    // Done even if the room does not clean up: views that the player had taken over from others
    // fall to the room, as no owner may be left pointing to someone gone.
    for (auto& [view, owner] : _owners) {
        if (owner == actor) owner = kRoomActor;
    }
    if (!_options.cleanUpAfterPlayers) return;
    auto isTheirs = [&](const auto& entry) { return CreatorOf(entry.first) == actor; };
    std::erase_if(_objects, isTheirs);
    std::erase_if(_owners, isTheirs);
    _cache.Remove([&](const RoomCache::Entry& entry) {
        // Takes what the player kept and whatever concerns views it created, even if another
        // player sent it. Events are matched by keeper alone.
        return entry.keeper == actor || (entry.op != Op::Event && CreatorOf(entry.subject) == actor);
    });
}

int RelayRoom::_ownerOf(int view) const {
    auto found = _owners.find(view);
    return found == _owners.end() ? CreatorOf(view) : found->second;
}

void RelayRoom::_transfer(Peer& peer, const wire::Transfer& transfer) {
    int previous = _ownerOf(transfer.view);
    // A view is also free if its owner is not active, which includes views that belong to the
    // room.
    bool isFreeToGive = previous == peer.actor || !_activePeer(previous);
    bool isAllowed = peer.actor == _master || transfer.rule == relay::Ownership::TakeOver ||
                     (transfer.rule == relay::Ownership::Request && isFreeToGive);
    bool granted = isAllowed && (transfer.owner == kRoomActor || _activePeer(transfer.owner));
    if (granted) {
        // Replacing an existing entry does not make the table grow, so it is allowed even at the
        // limit.
        if (_owners.size() >= _limits.ownedViews && !_owners.contains(transfer.view))
            throw ValueError("it owns too many views");
        _owners[transfer.view] = transfer.owner;
    }
    // A refusal is announced too. If 2 requests a view of active player 3 and is not the master,
    // everyone hears that the owner is still 3 and that it was not granted.
    _tellAll(wire::Encode(wire::OwnerChanged{transfer.view, _ownerOf(transfer.view), previous, peer.actor, granted}));
}

}  // namespace atrium::server
