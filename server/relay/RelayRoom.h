#pragma once

#include <bitset>
#include <map>
#include <set>

#include "server/relay/Admission.h"
#include "server/relay/RoomCache.h"

namespace atrium::test {
struct PropertyEraser;
}  // namespace atrium::test

namespace atrium::server {

/// A room on the server. It puts all that its players do in one order, and decides who owns what.
/// A message that breaks the protocol or a limit throws `ValueError`, for which its sender is dropped.
class RelayRoom {
public:
    /// How a message came, which is how it is passed on.
    struct Carriage {
        relay::Delivery delivery = relay::Delivery::Reliable;
        bool sealed = false;
    };

    RelayRoom(std::string name, relay::RoomOptions options, const RelayLimits& limits);

    bool IsOpen() const { return _options.open; }
    bool IsVisible() const { return _options.visible; }
    bool HasPlaceFor(const std::string& userId) const;
    bool IsOver(double now) const { return _master == relay::kNoActor && now >= _endsAt; }
    relay::RoomListing Listing() const;
    std::vector<RoomReport::Occupant> Occupants() const;

    void Enter(Peer& peer, const wire::Join& join, bool isHost);
    void Leave(Peer& peer, bool becomeInactive, double now);
    void RemoveOverdue(double now);
    void Handle(Peer& peer, wire::Op op, wire::Reader& reader, Carriage carriage);

    // Set here, and cleared by the relay when it has passed the news on.
    bool occupantsChanged = false;
    bool listingChanged = false;

private:
    /// Takes properties out for the tests, which the protocol cannot: a key set to null stays.
    friend struct test::PropertyEraser;

    struct Member {
        wire::PlayerState state;
        /// Null while inactive.
        Peer* peer = nullptr;
        double removedAt = 0;
        std::bitset<256> groups = 1;
    };

    // Players and properties.
    Peer* _activePeer(int actor) const;
    std::optional<int> _inactiveActorOf(const std::string& userId) const;
    void _remove(int actor);
    void _setMaster(int actor);
    void _updatePlayer(Peer& peer, wire::PlayerUpdate update);
    void _merge(relay::Properties& properties, const relay::Properties& changes) const;

    // Passing messages on.
    void _tellAll(ByteView message);
    void _route(int sender, const wire::Route& route, ByteView message, Carriage carriage);
    template <class Message>
    void _passOn(Peer& peer, Message message, Carriage carriage);
    void _forgetEvents(const wire::ForgetEvents& forget);

    // Objects and their owners.
    void _spawn(Peer& peer, wire::Spawn spawn);
    void _destroy(Peer& peer, const std::vector<int>& views);
    void _forgetViews(const std::set<int>& views);
    void _cleanUpAfter(int actor);
    int _ownerOf(int view) const;
    void _transfer(Peer& peer, const wire::Transfer& transfer);

    std::string _name;
    relay::RoomOptions _options;
    const RelayLimits& _limits;
    std::map<int, Member> _members;
    int _lastActor = 0;
    /// `kNoActor` while no player is active.
    int _master = relay::kNoActor;
    double _endsAt = 0;
    RoomCache _cache;
    /// For each view of a spawned object, that object's first view.
    std::map<int, int> _objects;
    /// Where the owner is no longer the creator.
    std::map<int, int> _owners;
};

}  // namespace atrium::server
