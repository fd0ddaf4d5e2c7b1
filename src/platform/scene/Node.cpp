/*
 * Builds, links and searches the tree of nodes, and tells components what has changed in it. A
 * node stands either among its parent's children or among its scene's roots; _link and _unlink
 * keep that list, the pointers upwards and the lists for moves in step. SetParent finishes the
 * links and the pose before it tells components, since their hooks may change the tree again. For
 * the same reason, walks that call hooks go by index or over a copy made of Refs.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <limits>

#include "platform/base/Random.h"
#include "platform/base/detail/SlabPool.h"
#include "platform/scene/ComponentChanges.h"
#include "platform/scene/World.h"

namespace atrium::scene {

uint64_t& ComponentChanges() {
    struct Count {
        // Starts at 1, so a reader that remembers 0 finds a difference the first time.
        uint64_t changes = 1;
    };
    return Slot<Count>().changes;
}

Node::Node(std::string name)
    : name(std::move(name)), _id(Random::Current().Range(kFirstNodeId, std::numeric_limits<int32_t>::max())) {}

Node::~Node() = default;

namespace {
using NodePool = base::detail::SlabPoolOf<Node, 256>;
}

void* Node::operator new(size_t size) {
    return NodePool::New(size);
}

void Node::operator delete(void* node) {
    NodePool::Delete(node);
}

Node& Node::Create(std::string name) {
    return World::Current().NewNode(std::move(name), nullptr, nullptr, false);
}

Node& Node::AddChild(std::string childName, Vec3 localPosition, Quat localRotation) {
    Node& child = World::Current().NewNode(std::move(childName), this, nullptr, false);
    // Written directly, so no OnLayerChanged is told; the parent's components hear of the child
    // only once its layer and pose are set.
    child._layer = _layer;
    child.SetLocalPose({localPosition, localRotation});
    _tell(&Component::OnChildrenChanged);
    return child;
}

void Node::Destroy(float afterSeconds) {
    World::Current().DestroyLater(*this, afterSeconds);
}

void Node::DestroyNow() {
    if (!_dying) World::Current().DestroyTrees({this});
}

void Node::SetLayer(int layer) {
    // Layers without a name, such as 3, are accepted; only numbers outside 0 to 31 have an empty
    // mask.
    if (MaskOf(layer) == 0) return Log::Error("{} cannot move to layer {}: there is none", name, layer);
    if (std::exchange(_layer, layer) != layer) _tell(&Component::OnLayerChanged);
}

void Node::SetLayerOfTree(int layer) {
    for (const Ref<Node>& node : Tree()) {
        if (node) node->SetLayer(layer);
    }
}

// Only a root holds a scene pointer, so the question climbs to the root.
Scene& Node::GetScene() const {
    return _parent ? _parent->GetScene() : *Ref<Scene>(_scene);
}

void Node::SetActive(bool active) {
    _activeSelf = active;
    _refreshActivity();
}

void Node::_refreshActivity() {
    std::vector<Ref<Component>> changed;
    _spreadActivity(changed);
    // Components are refreshed only after the whole subtree has its new flags, so none of them
    // sees it half switched.
    if (!changed.empty()) World::Refresh(std::move(changed));
}

void Node::_spreadActivity(std::vector<Ref<Component>>& changed) {
    bool active = _activeSelf && !_underConstruction && IsAlive() && (!_parent || _parent->_active);
    // Where the result stays the same, nothing below can differ either, so the walk ends there.
    if (std::exchange(_active, active) == active) return;
    changed.insert(changed.end(), _components.begin(), _components.end());
    for (const Ref<Node>& child : _children) child->_spreadActivity(changed);
}

Node& Node::Root() {
    return _parent ? _parent->Root() : *this;
}

void Node::SetParent(Ref<Node> parent, Keep keep) {
    if (parent == _parent || _dying) return;
    // IsWithin is true for the node itself too, so this also refuses a node as its own parent. A
    // loop would keep walks such as Root from ever ending.
    if (parent && parent->IsWithin(*this))
        return Log::Error("{} cannot become a child of its own descendant {}", name, parent->name);
    Pose pose = WorldPose();
    Vec3 scale = LossyScale();
    // Pose, scale, move count and scene all depend on the old ancestors, so they are read before
    // _unlink. With 2 moves of its own under a parent with 5, the count is 7; under a new parent
    // with 3, _reparented stores 7 + 1 - 3 = 5, so the total reads 8 and the change shows.
    const uint32_t moves = MoveCount();
    Ref<Node> former = _parent;
    Scene& scene = GetScene();
    _unlink();
    _link(parent.Get(), &scene);
    // What is found above or below a node may differ now.
    ++ComponentChanges();
    if (keep == Keep::World) _keepWorld(pose, scale);
    _reparented(moves);

    _refreshActivity();
    // The refresh may have ended this node, hence the second look at whether it is alive.
    for (const Ref<Node>& node : IsAlive() ? Tree() : std::vector<Ref<Node>>()) {
        if (node) node->_tell(&Component::OnParentChanged);
    }
    if (former) former->_tell(&Component::OnChildrenChanged);
    if (parent) parent->_tell(&Component::OnChildrenChanged);
}

std::vector<Ref<Node>>& Node::_siblings() const {
    return _parent ? _parent->_children : GetScene()._roots;
}

void Node::_link(Node* parent, Scene* scene) {
    _parent = parent;
    _scene = parent ? nullptr : scene;
    _siblings().push_back(this);
    if (_moveWatcherBelow || !_worldIsStale) _listForMoves();
    if (_moveWatcherBelow && parent) parent->_watcherArrived();
    // Marks the new ancestors as leading to a watcher. The first one already marked ends the
    // climb, since all above it are marked too.
    for (Node* above = _moveWatcherBelow ? parent : nullptr; above && !above->_moveWatcherBelow;
         above = above->_parent) {
        above->_moveWatcherBelow = true;
        above->_listForMoves();
    }
}

void Node::_unlink() {
    // Must come first: it finds the list through _parent, as _siblings does below.
    _unlistForMoves();
    auto& siblings = _siblings();
    // Searches from the back, where the newest nodes are; base() points one past the match, hence
    // the prev.
    siblings.erase(std::prev(std::find(siblings.rbegin(), siblings.rend(), this).base()));
    _parent = nullptr;
    _scene = nullptr;
}

int Node::SiblingIndex() const {
    return int(std::find(_siblings().begin(), _siblings().end(), this) - _siblings().begin());
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = _siblings();
    if (index < 0 || index >= int(siblings.size())) index = int(siblings.size()) - 1;
    if (index == SiblingIndex()) return;
    siblings.erase(siblings.begin() + SiblingIndex());
    // The index counts without the node itself: moving A to 2 in A B C D gives B C A D.
    siblings.insert(siblings.begin() + index, this);
    if (_parent) _parent->_tell(&Component::OnChildrenChanged);
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Ref<Node> Node::Find(std::string_view path) const {
    if (path.empty()) return const_cast<Node*>(this);
    size_t slash = std::min(path.find('/'), path.size());
    for (const Ref<Node>& child : _children) {
        if (child->name != path.substr(0, slash)) continue;
        // "Panel/Close" goes on as "Close", and that as an empty path, which returns the node
        // reached. If the rest is not found, the next sibling of the same name is tried.
        if (Ref<Node> found = child->Find(path.substr(std::min(slash + 1, path.size())))) return found;
    }
    return {};
}

Ref<Node> Node::FindDeep(std::string_view wanted) const {
    for (const Ref<Node>& child : _children) {
        if (child->name == wanted) return child;
        if (Ref<Node> found = child->FindDeep(wanted)) return found;
    }
    return {};
}

std::vector<Ref<Node>> Node::Tree(Search search) {
    std::vector<Ref<Node>> nodes;
    auto collect = [&](auto& self, Node& node) -> void {
        nodes.push_back(node);
        for (const Ref<Node>& child : node._children) {
            // Goes by the plain active flag, unlike _visit: a tree under construction yields only
            // its first node here.
            if (search == Search::All || child->_active) self(self, *child);
        }
    };
    collect(collect, *this);
    return nodes;
}

std::string Node::Path() const {
    return _parent ? _parent->Path() + "/" + name : name;
}

Component& Node::_attach(detail::ComponentMaker make) {
    Node& self = *Ref<Node>(this);  // throws for a node that is gone
    Component* component = make();
    component->_node = &self;
    component->_make = make;
    _components.push_back(component);
    ++ComponentChanges();
    return *component;
}

void Node::_wake(Component& component) {
    component._ready = true;
    component._refresh();
}

void Node::_tell(void (Component::*news)()) {
    // The size is read anew each time, as a hook may add components and move the vector's storage.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_components[i]->_created) _components[i]->_call(news);
    }
}

bool Node::_visit(Scope scope, Search search, detail::ComponentVisitor visit, void* result) const {
    for (Component* component : _components) {
        if (visit(*component, result)) return true;
    }
    if (scope == Scope::Parents) {
        const Node* next = _parent;
        while (next && search == Search::Active && !next->_countsAsActive()) next = next->_parent;
        return next && next->_visit(scope, search, visit, result);
    }
    return scope == Scope::Children && std::ranges::any_of(_children, [&](const Ref<Node>& child) {
               return (search == Search::All || child->_countsAsActive()) &&
                      child->_visit(scope, search, visit, result);
           });
}

/// A tree that is still being built is searched as it will be once it is active.
bool Node::_countsAsActive() const {
    if (_active) return true;
    // The parent clause carries the answer down from the node under construction: its child counts
    // if it and each node between are active in themselves.
    return _activeSelf && (_underConstruction || (_parent && !_parent->_active && _parent->_countsAsActive()));
}

}  // namespace atrium::scene
