#pragma once

#include "platform/relay/CallHandler.h"
#include "platform/relay/Stream.h"
#include "platform/relay/wire/Encoding.h"
#include "platform/scene/Component.h"

namespace atrium::relay {

class Client;

/// Who gets a remote call. Where the sender is among them, its own copy runs inside the call, except in the
/// `ViaServer` forms, which give everyone the same order. Newcomers get buffered calls while their sender is listed.
enum class Target { All, Others, Master, Owner, AllViaServer, AllBuffered, OthersBuffered, AllBufferedViaServer };

/// One player, by actor number: `view->Call(Actor{3}, "Receive_State", state)`.
struct Actor {
    int number;
};

/// Where a call goes: a `Target`, a `Player` or an `Actor`.
struct Address {
    Address(Target target) : target(target) {}
    Address(Actor actor) : actor(actor.number) {}
    Address(const Player& player) : actor(player.ActorNumber()) {}

    Target target = Target::All;
    std::optional<int> actor;
};

/// Gives a node and what is below it one identity on all clients: an owner, remote calls and a stream.
/// With id 0, or outside a room, a view is local: it is mine, and calls reach only this client.
class View final : public scene::Component {
public:
    Ownership ownership = Ownership::Fixed;
    StreamMode streamMode = StreamMode::UnreliableOnChange;
    /// The interest group of its calls and its stream.
    uint8_t group = 0;
    /// For a view that stands in a scene: its id, from 1 to `kLastSceneViewId`.
    int sceneId = 0;
    /// The `IObserved` components, in the same order on every client.
    std::vector<Ref<scene::Component>> observed;

    /// The view on the component's node, or else the nearest above it; empty when there is none.
    static Ref<View> Of(const scene::Component& component);
    static Ref<View> Find(int id);

    int Id() const { return _id; }
    /// 0 gives the id up. False, with an error in the log, when another view has it.
    bool SetId(int id);
    /// Takes a free id of the local player's; the other clients must be told it. False when it has one already, and
    /// outside a room.
    bool AllocateId();
    /// The same with an id of the room's. Only the master may.
    bool AllocateRoomId();
    /// Whether it has an id and the client is in a room.
    bool IsNetworked() const;
    /// What its object was spawned with. It is there before any hook runs.
    const Value::Array& SpawnData() const { return _spawnData.AsArray(); }

    int CreatorActor() const { return CreatorOf(_id); }
    bool IsRoomView() const { return CreatorActor() == kRoomActor; }
    /// `kRoomActor` when the room owns it.
    int OwnerActor() const;
    /// Empty when the room owns it.
    Ref<Player> Owner() const;
    /// Whether `Owner` would give somebody, asked without making a reference: views ask this of many users a frame.
    bool HasOwner() const;
    bool AmOwner() const;
    /// The owner, or the master in place of the room and of an owner who is away.
    int ControllerActor() const;
    Ref<Player> Controller() const;
    /// Whether this client is the controller.
    bool IsMine() const;

    /// Takes a `TakeOver` view, and raises `OnOwnershipRequested` everywhere for a `Request` view.
    void RequestOwnership();
    /// Changes the owner here at once, and changes it back if the server refuses. See `Ownership`.
    void TransferOwnership(int actor);
    void TransferOwnership(const Player& player) { TransferOwnership(player.ActorNumber()); }

    /// Has calls of that name run a method (or a lambda) for as long as its owner lives, enabled or not. A call whose
    /// arguments don't fit the parameters is dropped with a warning. A last parameter may be a `MessageInfo`.
    template <class Owner, class F>
    void Bind(std::string name, Owner* owner, F function) {
        _bindings.push_back({std::move(name), owner, detail::Signature<F>::Handler(owner, std::move(function))});
    }
    void Unbind(const Object* owner);

    template <class... Args>
    void Call(Address to, std::string_view name, const Args&... arguments) {
        // A call that only goes out, of arguments with a fixed form, is written straight into the message, so that
        // one made often (a stroke's points, say) allocates nothing.
        if constexpr ((wire::ArgumentInPlace<Args> && ...)) {
            const std::tuple<const Args&...> all{arguments...};
            auto write = [](wire::Writer& writer, const void* tuple) {
                std::apply([&](const Args&... each) { writer.WriteArguments(each...); },
                           *static_cast<const std::tuple<const Args&...>*>(tuple));
            };
            if (_sendElsewhere(to, name, {&all, write})) return;
        }
        _call(to, name, Pack(arguments...), false);
    }
    /// The same, enciphered between each client and the server.
    template <class... Args>
    void CallSealed(Address to, std::string_view name, const Args&... arguments) {
        _call(to, name, Pack(arguments...), true);
    }
    /// Whoever made them: all of this view's, or those of one name.
    void RemoveBufferedCalls(std::string_view name = {});

    /// Adds a component to `observed`, unless it is there.
    void Observe(scene::Component& component);
    /// For a part that may have stopped being still: the view is written again at the next send. It only takes note,
    /// so a part may call it while its node moves.
    void Stir() noexcept { _isDormant = false; }

    /// "View 10001 on Lamp".
    std::string ToString() const;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(ownership, streamMode, group, sceneId, observed); }

private:
    friend class Views;

    struct Binding {
        std::string name;
        Ref<Object> owner;
        detail::CallHandler handler;
    };
    struct HeldCall {
        std::string name;
        Value arguments;
        MessageInfo info;
    };

    void OnCreate() override;
    void OnDisable() override { _isDormant = false; }
    int Order() const override { return -16000; }

    void _takeSceneId();
    bool _allocate(int creator);
    void _call(Address to, std::string_view name, Value arguments, bool sealed);
    /// Sends a call that does not run here; false, having done nothing, for one that does.
    bool _sendElsewhere(Address to, std::string_view name, wire::ArgumentsInPlace arguments);
    bool _isReadyForCalls() const;
    std::vector<Binding> _findBindings(std::string_view name) const;
    void _run(const HeldCall& call);
    void _hold(HeldCall call);
    void _releaseHeldCalls();
    IObserved* _observedAt(size_t i);
    std::optional<Delivery> _writeStream(Value& state);
    void _readStream(const Value& state, const MessageInfo& info);

    int _id = 0;
    /// The id of the first view of the object that it was spawned with.
    int _objectId = 0;
    bool _wasSpawnedHere = false;
    bool _triedSceneId = false;
    Value _spawnData = Value::Array();
    std::vector<Binding> _bindings;
    std::vector<HeldCall> _heldCalls;
    /// What the components wrote, a part each. It is filled in place from send to send, so that a view at rest
    /// allocates nothing.
    Value _state;
    /// What each component wrote for the last send; empty once it must send afresh.
    std::vector<Value::Array> _lastSent;
    bool _isAtRest = false;
    /// At rest, with parts that are all still and stir it when they no longer are: each send passes it by while it
    /// stays mine and its group is sent.
    bool _isDormant = false;
    /// The controller as last worked out, for as long as nothing that decides it changes.
    struct Control {
        uint64_t epoch = 0;
        const Client* client = nullptr;
        int id = 0;
        int actor = 0;
    };
    mutable Control _control;
    /// What `observed` held when each was last cast.
    std::vector<std::pair<Ref<scene::Component>, IObserved*>> _casts;
};

}  // namespace atrium::relay
