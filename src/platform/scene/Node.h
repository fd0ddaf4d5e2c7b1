#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Layers.h"

namespace atrium::scene {

class Component;
class Scene;
class World;

/// Whether a search also looks at nodes that are not active in the hierarchy.
enum class Search { Active, All };
/// What stays as it is when a node changes its parent.
enum class Keep { World, Local };

namespace detail {
using ComponentMaker = Component* (*)();
/// Returns true to end a search.
using ComponentVisitor = bool (*)(Component& component, void* result);

template <class T>
bool TakeFirst(Component& component, void* result) {
    T* found = dynamic_cast<T*>(&component);
    if (found) *static_cast<Ref<T>*>(result) = found;
    return found;
}
template <class T>
bool TakeEach(Component& component, void* result) {
    if (T* found = dynamic_cast<T*>(&component)) static_cast<std::vector<Ref<T>>*>(result)->push_back(found);
    return false;
}
}  // namespace detail

/// A named place in a scene's tree, which carries components. The world owns it; keep it by `Ref`.
class alignas(64) Node final : public Object {
    // The object's own fields come first, and the scale, which is most often one. What a move and a read of the
    // world pose go through lies in the next two cache lines, so that keeping a tree up to date reads little memory:
    // the first holds who must hear of a move, the local pose and whether it is stale, which is all that a move reads
    // of a child and all that a world pose is made from; the second holds the world pose.
    Vec3 _localScale{1};
    /// The children that a move must go down to: each one whose world pose is up to date, and each with a move
    /// watcher below it, perhaps among others that are stale already. A move so reads neither the children that
    /// nothing has read since they last went stale nor anything below them.
    alignas(64) mutable Node* _firstToTell = nullptr;
    mutable Node* _nextToTell = nullptr;
    Node* _parent = nullptr;
    Vec3 _localPosition;
    Quat _localRotation;
    uint32_t _moveCount = 0;  // its own moves; those of its ancestors are added when read
    /// Once set, it is set on all below it too, until the world pose is read again.
    mutable bool _worldIsStale = true;
    bool _hasMoveWatcher = false;
    /// On every node at and above a move watcher. Moves go down to them.
    bool _moveWatcherBelow = false;
    /// Whether it is in its parent's list of children to tell of a move.
    mutable bool _listedForMoves = false;
    /// Every watcher at and below has been told of a move since this node's world pose was last made up to date: until
    /// it is read again, a further move has no one to tell.
    mutable bool _watchersTold = false;
    /// What the scale is like, so that a pose is made up without a look at it: one along every axis, or mirroring
    /// some axis, which turns the children's rotations.
    bool _unitScale = true;
    bool _mirrors = false;
    /// The last row of an affine matrix is always the same, so it is left out.
    alignas(64) mutable glm::mat4x3 _worldMatrix{1};
    mutable Quat _worldRotation;
    std::vector<Ref<Node>> _children;
    std::vector<Component*> _components;
    /// Those of its components that asked to hear of moves, so that a move reads no others.
    std::vector<Component*> _moveWatchers;
    Scene* _scene = nullptr;  // of a root

public:
    /// A new root in the active scene.
    static Node& Create(std::string name);
    /// A new last child at this node's origin, on its layer.
    Node& AddChild(std::string name, Vec3 localPosition = {}, Quat localRotation = {});

    /// Destroys the node and all below it when the frame ends, or after a delay.
    void Destroy(float afterSeconds = 0);
    void DestroyNow();

    std::string name;
    std::string tag = "Untagged";
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerOfTree(int layer);
    /// Positive, and above all view ids. Random, except that a scene's own nodes have the same on every client.
    int32_t Id() const { return _id; }
    Scene& GetScene() const;

    // Activity.
    void SetActive(bool active);
    bool IsActiveSelf() const { return _activeSelf; }
    /// Whether it and all its ancestors are active.
    bool IsActive() const { return _active; }

    // The tree.
    Ref<Node> Parent() const { return _parent; }
    Node& Root();
    /// Copy the list before changing the tree while going through it.
    const std::vector<Ref<Node>>& Children() const { return _children; }
    /// An empty parent makes it a root. A parent below this node is refused with an error.
    void SetParent(Ref<Node> parent, Keep keep = Keep::World);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// True for the node itself too.
    bool IsWithin(const Node& ancestor) const;
    /// A descendant by its path, "Panel/Close", active or not.
    Ref<Node> Find(std::string_view path) const;
    /// The first descendant of that name, depth first, active or not.
    Ref<Node> FindDeep(std::string_view name) const;
    /// This node and all below it, depth first.
    std::vector<Ref<Node>> Tree(Search search = Search::All);
    /// "Root/Child/This".
    std::string Path() const;

    // Components. `T` may be an interface in all searches.
    /// On an active node, the component is created and enabled inside the call.
    template <class T>
    T& Add() {
        return Add<T>([](T&) {});
    }
    /// `setUp` runs before any of the component's hooks.
    template <class T, class SetUp>
    T& Add(SetUp setUp) {
        T& component = static_cast<T&>(_attach([]() -> Component* { return new T(); }));
        setUp(component);
        _wake(component);
        return component;
    }
    template <class T>
    T& GetOrAdd() {
        Ref<T> found = Get<T>();
        return found ? *found : Add<T>();
    }
    const std::vector<Component*>& Components() const { return _components; }

    template <class T>
    Ref<T> Get() const {
        return _search<Ref<T>>(Scope::Self, Search::All, detail::TakeFirst<T>);
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        return _search<std::vector<Ref<T>>>(Scope::Self, Search::All, detail::TakeEach<T>);
    }
    /// Depth first, this node first. The node itself is always searched.
    template <class T>
    Ref<T> GetInChildren(Search search = Search::Active) const {
        return _search<Ref<T>>(Scope::Children, search, detail::TakeFirst<T>);
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::Active) const {
        return _search<std::vector<Ref<T>>>(Scope::Children, search, detail::TakeEach<T>);
    }
    /// Upwards, this node first.
    template <class T>
    Ref<T> GetInParents(Search search = Search::Active) const {
        return _search<Ref<T>>(Scope::Parents, search, detail::TakeFirst<T>);
    }
    template <class T>
    std::vector<Ref<T>> GetAllInParents(Search search = Search::Active) const {
        return _search<std::vector<Ref<T>>>(Scope::Parents, search, detail::TakeEach<T>);
    }

    // The transform. Zero and negative scales are legal; a value that is not finite is refused with an error.
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    /// Whether the scale is one along every axis: known without a read of the scale itself.
    bool HasUnitScale() const { return _unitScale; }
    Pose LocalPose() const { return {_localPosition, _localRotation}; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalPose(const Pose& pose);

    Vec3 Position() const;
    Quat Rotation() const;
    Pose WorldPose() const { return {Position(), Rotation()}; }
    /// The world scale, as nearly as one vector can give it under rotated, unevenly scaled parents.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetWorldPose(const Pose& pose);
    /// For a watcher of this node's moves that makes a move itself and takes no note of it: the other watchers hear
    /// of it as of any move, and all hear of the next one.
    void SetWorldPoseUnheeded(const Pose& pose);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Up() const { return Rotation() * kUp; }
    Vec3 Right() const { return Rotation() * kRight; }
    void LookAt(Vec3 target, Vec3 up = kUp);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    /// Asks the memory for what a move of this node reads, ahead of the move: a hint that changes nothing.
    void AskForMove() const { __builtin_prefetch(&_firstToTell); }
    /// The same for a read of its world pose, which may have to be made up.
    void AskForWorld() const {
        __builtin_prefetch(&_firstToTell);
        __builtin_prefetch(&_worldMatrix);
    }

    /// The same for its ancestor that many levels up, where a read of its world pose may have to make theirs up too.
    /// Ask for the nearer ones first, a little earlier: each level reads the parent that the one before asked for.
    void AskForWorldAbove(int levels) const {
        const Node* node = this;
        for (; node && levels > 0; --levels) node = node->_parent;
        if (node) node->AskForWorld();
    }

    Mat4 WorldMatrix() const;
    Vec3 PointToWorld(Vec3 local) const;
    Vec3 PointToLocal(Vec3 world) const;
    /// Rotates only.
    Vec3 DirectionToWorld(Vec3 local) const { return Rotation() * local; }
    Vec3 DirectionToLocal(Vec3 world) const { return Inverse(Rotation()) * world; }

    /// Whether this node or an ancestor has moved since the last `ClearChanged`; true for a new node.
    bool HasChanged() const { return !_changeSeen || *_changeSeen != MoveCount(); }
    void ClearChanged() { _changeSeen = MoveCount(); }
    /// Counts those moves, for watchers that share a node.
    uint32_t MoveCount() const;

private:
    friend class Component;
    friend class World;
    enum class Scope { Self, Children, Parents };

    explicit Node(std::string name);
    ~Node() override;
    /// Nodes come from runs of their own: those of a tree that is built at once lie together.
    static void* operator new(size_t size);
    static void operator delete(void* node);

    Component& _attach(detail::ComponentMaker make);
    void _wake(Component& component);
    template <class Result>
    Result _search(Scope scope, Search search, detail::ComponentVisitor visit) const {
        Result result;
        _visit(scope, search, visit, &result);
        return result;
    }
    bool _visit(Scope scope, Search search, detail::ComponentVisitor visit, void* result) const;
    std::vector<Ref<Node>>& _siblings() const;
    void _link(Node* parent, Scene* scene);
    void _unlink();
    void _tell(void (Component::*news)());
    void _refreshActivity();
    void _spreadActivity(std::vector<Ref<Component>>& changed);
    bool _accept(bool finite, const char* what) const;
    bool _countsAsActive() const;
    Pose _toLocal(const Pose& world) const;
    void _scaleChanged();
    /// A child's rotation as it turns out under this node's scale.
    Quat _mirrored(Quat rotation) const;
    void _keepWorld(const Pose& pose, Vec3 scale);
    void _setLocalPose(const Pose& pose, bool heeded);
    void _moved(bool heeded = true);
    void _reparented(uint32_t movesBefore);
    void _spreadMove(bool heeded = true);
    /// A watcher is new at or below this node: it has not been told of the moves so far.
    void _watcherArrived();
    /// A watcher left this node: it, and those above it, that lead to no other no longer take moves down to it.
    void _watcherLeft();
    void _refreshWorld() const;
    /// Puts it in its parent's list of children to tell of a move, if it is not there yet.
    void _listForMoves() const;
    void _unlistForMoves() const;
    void _unlistChildrenForMoves();

    std::optional<uint32_t> _changeSeen;
    int32_t _id;
    int _layer = layer::kDefault;
    bool _activeSelf = true;
    bool _active = false;
    bool _underConstruction = false;
    bool _dying = false;
};

}  // namespace atrium::scene
