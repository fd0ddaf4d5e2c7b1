#pragma once

#include <algorithm>
#include <map>

#include "platform/relay/View.h"
#include "platform/scene/Template.h"

namespace atrium::relay {

class Client;
namespace wire {
struct Call;
struct Joined;
struct OwnerChanged;
struct Spawn;
struct Stream;
class Reader;
enum class Op : uint8_t;
}  // namespace wire

/// Where spawned objects find their templates: in `cache`, or else among the registered ones.
class TemplatePool {
public:
    virtual ~TemplatePool() = default;
    /// Empty when there is none.
    virtual scene::Template Find(const std::string& name);

    std::map<std::string, scene::Template> cache;
};

/// A component that wants to know when its object has been spawned, here or by another client.
class ISpawnListener {
public:
    virtual ~ISpawnListener() = default;
    /// After the object's components were created and enabled, and before they start.
    virtual void OnSpawned(const MessageInfo& info) = 0;
};

/// The current app's views, and the objects that all clients of a room share.
///
/// When a player is removed, the objects with that player's view ids go, and views that the player merely owned
/// fall back to the room. When this client leaves, all spawned objects and those of other players go, and its own
/// hand-made views lose their ids.
class Views final : public Object {
public:
    static Views& Current();
    Views();

    std::shared_ptr<TemplatePool> templates = std::make_shared<TemplatePool>();

    /// Builds a template on every client, newcomers included; each view in it gets an id of the local player's.
    /// Empty, with an error in the log, outside a room and for a template that is unknown or has no view on its root.
    Ref<scene::Node> Spawn(const std::string& name, const Pose& pose, Value::Array data = {}, uint8_t group = 0);
    /// The same for an object of the room, which outlives the master who made it. Only the master may.
    Ref<scene::Node> SpawnForRoom(const std::string& name, const Pose& pose, Value::Array data = {}, uint8_t group = 0);
    /// Destroys the view's node on every client, newcomers included, with its buffered calls. Only its controller and
    /// the master may. Views below it that are not this client's to destroy are moved out first.
    bool Destroy(View& view);

    Ref<View> Find(int id) const;
    /// Those with an id, in the order of their ids.
    std::vector<Ref<View>> All() const;

private:
    friend class Client;
    friend class Room;
    friend class View;

    /// The owner as the server last said, and as this client has since asked for.
    struct Title {
        int confirmed = kRoomActor;
        int wanted = kRoomActor;
        int unanswered = 0;
    };

    bool _register(View& view, int id);
    void _put(int id, View& view);
    void _drop(int id);
    int _freeId(int creator);
    void _adoptScene(scene::Scene& scene);
    void _enterRoom(const wire::Joined& joined);
    void _leaveRoom(int localActor);
    void _removePlayer(int actor, bool withObjects);
    bool _handle(wire::Op op, wire::Reader& reader);

    Ref<scene::Node> _spawn(int creator, wire::Spawn spawn);
    void _onSpawn(const wire::Spawn& spawn);
    Ref<scene::Node> _build(const wire::Spawn& spawn, const std::function<bool(std::vector<Ref<View>>&)>& identify);
    std::vector<int> _idsWhere(const std::function<bool(const View&)>& condition) const;
    void _destroyHere(const std::vector<int>& ids);
    void _destroyObjectHere(const View& part);

    int _ownerOf(int id) const;
    Title& _title(int id);
    void _onOwnerChanged(const wire::OwnerChanged& change);

    void _onCall(const wire::Call& call);
    void _releaseHeldCalls();
    void _writeStreams();
    void _onStream(const wire::Stream& stream);
    /// As `Find`, without a reference of its own: good until the frame ends.
    View* _find(int id) const;
    void _resendStreams();

    Client& _client;
    /// By id, in a flat array: the sends go through all of them many times a second, and each stream that arrives
    /// looks up the views that it updates.
    std::vector<std::pair<int, Ref<View>>> _inOrder;
    /// Where the view of that id is, or would go.
    size_t _place(int id) const {
        return size_t(std::ranges::lower_bound(_inOrder, id, {}, &std::pair<int, Ref<View>>::first) - _inOrder.begin());
    }
    bool _isAt(size_t place, int id) const { return place < _inOrder.size() && _inOrder[place].first == id; }
    std::map<int, Title> _titles;
    std::map<int, int> _lastSerials;
    std::vector<Ref<View>> _holding;
    std::vector<Ref<View>> _streaming;
};

}  // namespace atrium::relay
