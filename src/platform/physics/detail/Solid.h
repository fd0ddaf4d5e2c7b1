#pragma once

#include <set>

#include "platform/physics/Listeners.h"
#include "platform/physics/detail/Shape.h"

struct btDbvtNode;

namespace atrium::physics::detail {

class Rigid;
struct Fixture;
struct World;

/// A collider as the world knows it. Changes only put it on lists, and are worked off when somebody needs to know.
class Solid {
public:
    explicit Solid(Collider& collider);
    ~Solid();
    static Solid& Of(const Collider& collider) { return *collider._solid; }

    void SetEnabled(bool enabled);
    void Moved();
    void Reshaped();
    /// Its layer, its surface, or whom it ignores.
    void RulesChanged();
    void BodyChanged();
    /// Takes it out of the world for good.
    void Retire();

    /// Brings `shape`, `extent`, `layer` and `body` up to date.
    void Refresh();
    Shape ShapeAt(const Pose& pose);

    // These go by the last refresh.
    bool IsOn() const;
    bool IsTrigger() const { return collider.IsTrigger(); }
    bool MayTouch(const Solid& other) const;
    /// The nodes that hear of its touches: its own and, if that is another, its body's.
    std::array<Ref<scene::Node>, 2> Audience() const;
    /// Changes when a component joins or leaves the audience.
    size_t AudienceStamp() const;
    bool HasContactListener();

    /// Asks the memory for what a refresh and a test for touches read of it, in `kAskSteps` steps, the farthest
    /// first: each reads only what the one before asked for. A hint that changes nothing.
    static constexpr int kAskSteps = 3;
    void AskAhead(int step) const noexcept;

    static void* operator new(size_t size);
    static void operator delete(void* solid);

    // What a frame reads and writes for a collider that moves, and what each search reads of those it meets, come
    // first and together: the flags, the places on the lists, then the extent and the shape. What changes seldom
    // follows them.
    Collider& collider;
    const std::shared_ptr<World> world;
    const int id;
    int layer = 0;
    // Kept by the index, the triggers and the simulation.
    int indexPlace = -1, triggerPlace = -1, simulationPlace = -1;
    bool leafIsTrigger = false, leafIsWide = false;
    bool rulesAreNew = false;

private:
    bool _enabled = false;
    bool _retired = false;
    bool _formIsStale = true;
    bool _placeIsStale = true;
    bool _bodyIsStale = true;
    bool _hasContactListener = false;
    /// Whether `_inBody` still holds: it lapses at any move but one that its body makes in a step.
    bool _ridesBody = false;
    bool _layerIsStale = true;

public:
    int64_t testedInStep = -1;
    btDbvtNode* leaf = nullptr;
    Rigid* partOf = nullptr;
    Ref<Body> body;
    Extent extent;
    Shape shape;

private:
    Form _form;
    /// Its shape's pose in its body's node, while that body carries it.
    btTransform _inBody = btTransform::getIdentity();
    size_t _listenerStamp = 0;

public:
    std::set<int> ignored;
    /// Counts how often it was disabled, since that ends its touches.
    int life = 0;
    /// In the simulation it is either a fixture of its own, or a part of a dynamic body.
    std::unique_ptr<Fixture> fixture;
    /// As simulated: in the world for a fixture, in its body's space for a part.
    Shape simulated;
    /// The colliders whose leaves met its own when the triggers last looked for its touches. It is stale once a leaf
    /// that meets its own, or its own, came, went or moved: until then, a collider that moves within its leaf meets
    /// none but these.
    std::vector<Solid*> around;
    bool aroundIsStale = true;

private:
    void _enlist();
    bool _isListed() const { return indexPlace >= 0 && triggerPlace >= 0 && simulationPlace >= 0; }
    bool _isCarried() const;
    void _findBody();
};

/// Calls `tell` for each component of a collider's audience that is a `Listener`.
template <class Listener>
void TellAudience(const Solid& solid, auto tell) {
    for (const Ref<scene::Node>& node : solid.Audience()) {
        for (size_t i = 0; node && node->IsActive() && i < node->Components().size(); ++i) {
            if (auto* listener = dynamic_cast<Listener*>(node->Components()[i])) Guarded([&] { tell(*listener); });
        }
    }
}

/// Two colliders that touch, as long as neither is disabled or destroyed.
struct Pair {
    using Key = std::pair<int, int>;

    Pair(Solid& a, Solid& b) : colliders{a.collider, b.collider}, lives{a.life, b.life} {}
    static Key KeyOf(const Solid& a, const Solid& b) { return std::minmax(a.id, b.id); }

    Solid& operator[](int side) const { return Solid::Of(*colliders[side]); }
    bool Stands() const { return _stands(0) && _stands(1); }

    Ref<Collider> colliders[2];
    int lives[2];

private:
    bool _stands(int side) const { return colliders[side] && (*this)[side].life == lives[side]; }
};

}  // namespace atrium::physics::detail
