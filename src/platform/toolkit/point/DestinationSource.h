#pragma once

#include "platform/physics/Collider.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::toolkit {

/// A place that someone points at, or wants to go to.
struct Destination {
    /// What is stood on; may be empty.
    Ref<Node> target;
    physics::Hit hit;
    Vec3 position;
    /// The play area's new rotation.
    std::optional<Quat> rotation;
    /// The play area's centre lands exactly there. Otherwise the head lands above it.
    bool isForced = false;
    float distance = 0;
    /// The hand that points, if any.
    std::optional<Side> side;
    bool allowsTeleport = true;
};

/// The things that are no place to go to: by a tag or a layer of their own node, or by being listed.
struct InvalidTargets {
    std::vector<std::string> tags;
    scene::LayerMask layers = 0;
    std::vector<Ref<Node>> nodes;
    ATRIUM_RECORD(tags, layers, nodes)

    bool Contains(Ref<Node> node) const;
};

/// Anything that names destinations: a pointer, a teleport spot, a bookmark. It is registered while enabled, and
/// every teleporter follows what a registered source chooses.
class DestinationSource : public scene::Component {
public:
    bool allowsTeleport = true;
    InvalidTargets invalidTargets;

    Event<const Destination&> OnEntered, OnHovered, OnExited;
    /// Raised after the teleport that it causes.
    Event<const Destination&> OnChosen;

    // These raise the events, with the source's own `allowsTeleport`.
    virtual void Enter(Destination destination);
    virtual void Hover(Destination destination);
    virtual void Exit(Destination destination);
    virtual void Choose(Destination destination);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(allowsTeleport, invalidTargets); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The current app's enabled destination sources.
class DestinationRegistry {
public:
    static DestinationRegistry& Current() { return Slot<DestinationRegistry>(); }

    /// Adding twice does no harm.
    void Add(DestinationSource& source);
    void Remove(const DestinationSource& source);
    bool Contains(const DestinationSource& source) const;
    const std::vector<Ref<DestinationSource>>& Sources() const { return _sources; }

    Event<DestinationSource&, const Destination&> OnChosen;

private:
    std::vector<Ref<DestinationSource>> _sources;
};

}  // namespace atrium::toolkit
