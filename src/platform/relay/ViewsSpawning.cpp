/*
 * Builds shared objects from templates and takes them down again, both for this client's own
 * spawns and for those the server announces. Both kinds go through `_build`, which has a callback
 * give the views their ids while the object is being prepared: a local spawn allocates ids and
 * sends the message there, a received one applies the ids it came with. The first view's id, kept
 * in every view as `_objectId`, ties an object's parts together. Destruction works on lists of
 * ids, which leave the table before any node is destroyed.
 */
#include <algorithm>
#include <set>

#include "platform/relay/Sending.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"

namespace atrium::relay {
namespace {

std::vector<Ref<View>> ViewsIn(const scene::Node& root) {
    return root.GetAllInChildren<View>(scene::Search::All);
}

}  // namespace

scene::Template TemplatePool::Find(const std::string& name) {
    auto cached = cache.find(name);
    return cached != cache.end() ? cached->second : scene::FindTemplate(name);
}

Ref<scene::Node> Views::Spawn(const std::string& name, const Pose& pose, Value::Array data, uint8_t group) {
    if (!_client.InRoom()) {
        Log::Error("{} cannot be spawned outside a room", name);
        return {};
    }
    // The two empty fields are the stamp and the view ids, which `_spawn` fills in.
    return _spawn(_client.Me().ActorNumber(), {{}, name, pose.position, pose.rotation, group, {}, std::move(data)});
}

Ref<scene::Node> Views::SpawnForRoom(const std::string& name, const Pose& pose, Value::Array data, uint8_t group) {
    if (!_client.IsMaster()) {
        Log::Error("{} cannot be spawned for the room by anyone but its master", name);
        return {};
    }
    return _spawn(kRoomActor, {{}, name, pose.position, pose.rotation, group, {}, std::move(data)});
}

Ref<scene::Node> Views::_spawn(int creator, wire::Spawn spawn) {
    spawn.stamp = {_client.Me().ActorNumber(), _client.ServerTimestamp()};
    // It is announced before any hook runs, and so before any call that a hook makes.
    return _build(spawn, [&](std::vector<Ref<View>>& views) {
        for (const Ref<View>& view : views) {
            if (!view->_allocate(creator)) return false;
            view->_wasSpawnedHere = true;
            spawn.views.push_back(view->_id);
            // A reused id may still have a title from its last holder; without it, the creator is
            // the owner.
            _titles.erase(view->_id);
            Client::_controlChanged();
        }
        return _client._send(spawn);
    });
}

void Views::_onSpawn(const wire::Spawn& spawn) {
    // The server has given these ids to this object, whatever holds them here.
    for (int id : spawn.views) {
        // Each id is looked up afresh, since destroying one object may already have removed the
        // holders of later ids.
        if (Ref<View> holder = Find(id)) _destroyObjectHere(*holder);
    }
    Guarded([&] {
        _build(spawn, [&](std::vector<Ref<View>>& views) {
            // Ids are matched to views by position, so the template here must yield as many views
            // as the sender's, in the same order.
            if (views.size() != spawn.views.size()) return false;
            for (size_t i = 0; i < views.size(); ++i) views[i]->SetId(spawn.views[i]);
            return true;
        });
    });
}

Ref<scene::Node> Views::_build(const wire::Spawn& spawn, const std::function<bool(std::vector<Ref<View>>&)>& identify) {
    scene::Template source = templates->Find(spawn.name);
    if (!source || !IsFinite(spawn.position) || !IsFinite(spawn.rotation)) {
        Log::Error("{:.200} cannot be spawned: {}", spawn.name,
                   source ? "its pose is not finite" : "there is no such template");
        return {};
    }

    bool isIdentified = false;
    auto prepare = [&](scene::Node& root) {
        std::vector<Ref<View>> views = ViewsIn(root);
        // Without a view on the root, `identify` is not called, so no id is used and nothing is
        // sent.
        isIdentified = root.Get<View>() && identify(views);
        if (!isIdentified) return root.SetActive(false);
        Value data = spawn.data;
        for (const Ref<View>& view : views) {
            // If the views got the ids 20004 and 20005, both have the object id 20004.
            view->_objectId = views.front()->_id;
            view->_spawnData = data;
            view->group = spawn.group;
        }
    };
    Ref<scene::Node> root =
        scene::Instantiate(source, {.pose = Pose{spawn.position, spawn.rotation}, .prepare = prepare});
    if (!isIdentified) {
        Log::Error("{:.200} cannot be spawned: its views could not be given their ids", spawn.name);
        root->DestroyNow();
        return {};
    }

    MessageInfo info = _client._info(spawn.stamp.sender, spawn.stamp.time);
    for (const Ref<ISpawnListener>& listener : root->GetAllInChildren<ISpawnListener>(scene::Search::All)) {
        // An earlier listener may have destroyed this one.
        if (listener) Guarded([&] { listener->OnSpawned(info); });
    }
    return root;
}

bool Views::Destroy(View& view) {
    // A view without an id is known only here, so its node goes without a permission check or a
    // message.
    if (!view.IsNetworked()) {
        view.GetNode().Destroy();
        return true;
    }
    auto mayDestroy = [&](const View& each) { return each.IsMine() || _client.IsMaster(); };
    if (!mayDestroy(view)) {
        Log::Error("{} can be destroyed only by its controller or the master", view.ToString());
        return false;
    }

    // If 20004 and 20005 form one object, choosing 20004 takes both, but choosing 20005 alone
    // leaves 20004 in place.
    std::set<int> chosen;
    for (const Ref<View>& each : ViewsIn(view.GetNode())) {
        if (each->IsNetworked() && mayDestroy(*each)) chosen.insert(each->_id);
    }
    // An object's first view takes the rest of that object with it, wherever they hang by now.
    std::vector<int> ids =
        _idsWhere([&](const View& each) { return chosen.contains(each._id) || chosen.contains(each._objectId); });
    // Sent before the nodes are destroyed, so it goes ahead of anything their last hooks send.
    _client._send(wire::Destroy{ids});
    _destroyHere(ids);
    return true;
}

std::vector<int> Views::_idsWhere(const std::function<bool(const View&)>& condition) const {
    std::vector<int> ids;
    for (const auto& [id, view] : _inOrder) {
        if (view && condition(*view)) ids.push_back(id);
    }
    return ids;
}

void Views::_destroyObjectHere(const View& part) {
    _destroyHere(_idsWhere(
        [&](const View& each) { return &each == &part || (part._objectId != 0 && each._objectId == part._objectId); }));
}

/// The views keep their ids for their last hooks, and can no longer be found by them.
void Views::_destroyHere(const std::vector<int>& ids) {
    std::vector<Ref<View>> doomed;
    // All ids are dropped before the first node goes, so that the search for survivors below does
    // not count views that are themselves doomed. Titles go even where no view exists here, and a
    // repeated id does no harm.
    for (int id : ids) {
        if (Ref<View> view = Find(id)) doomed.push_back(view);
        _drop(id);
        _titles.erase(id);
    }
    Client::_controlChanged();
    for (const Ref<View>& view : doomed) {
        // It may have gone with a node destroyed earlier in this loop.
        if (!view) continue;
        scene::Node& node = view->GetNode();
        for (const Ref<View>& nested : ViewsIn(node)) {
            // A nested view survives if the table still has it. The check that it is still within
            // the node skips those already moved out along with a parent. Views without an id go
            // down with the node.
            bool survives = nested && Find(nested->_id) == nested && nested->GetNode().IsWithin(node);
            if (survives && &nested->GetNode() != &node) nested->GetNode().SetParent(nullptr);
        }
        node.Destroy();
    }
}

}  // namespace atrium::relay
