/*
 * Builds trees of nodes, from a builder or as copies of live trees. Both forms of `Instantiate`
 * end in `World::Build`, which keeps the root under construction while the builder, the pose and
 * the prepare step are applied, and then activates the whole tree at once. `CopyTree` serves as
 * the builder for a live source, and works in two passes: copy everything, then redirect
 * references.
 */
#include "platform/scene/Template.h"

#include <unordered_map>

#include "platform/scene/Resources.h"
#include "platform/scene/World.h"

namespace atrium::scene {
namespace {

struct Counterparts : Links {
    Object* Counterpart(Object* original) override {
        auto found = copies.find(original);
        // An object outside the copied tree has no counterpart and stands for itself, so
        // references to it stay shared.
        return found == copies.end() ? original : found->second;
    }

    std::unordered_map<const Object*, Object*> copies;
};

Fields FieldsOf(Component& component) {
    Fields fields;
    component.ListFields(fields);
    return fields;
}

}  // namespace

Node& World::NewNode(std::string name, Node* parent, Scene* scene, bool underConstruction) {
    if (parent) parent = &*Ref<Node>(parent);  // throws for a parent that is gone
    Node& node = *new Node(std::move(name));
    node._underConstruction = underConstruction;
    // The active scene is used just for a node that has neither a parent nor a scene.
    node._link(parent, parent || scene ? scene : &ActiveScene());
    node._refreshActivity();
    return node;
}

Node& World::Build(std::string name, const Builder& build, const Placement& placement) {
    Node& root = NewNode(std::move(name), placement.parent.Get(), nullptr, true);
    try {
        build(root);
        if (placement.pose) root.SetWorldPose(*placement.pose);
        if (placement.prepare) placement.prepare(root);
    } catch (...) {
        // A tree that failed halfway is removed before the exception reaches the caller, and was
        // never activated.
        root.DestroyNow();
        throw;
    }
    root._underConstruction = false;
    root._refreshActivity();
    if (placement.parent) placement.parent->_tell(&Component::OnChildrenChanged);
    return root;
}

void World::CopyTree(const Node& source, Node& copy) {
    Counterparts counterparts;
    auto copyNode = [&](auto& self, const Node& from, Node& to) -> void {
        counterparts.copies[&from] = &to;
        to.tag = from.tag;
        to._layer = from._layer;
        to._activeSelf = from._activeSelf;
        to.SetLocalPose(from.LocalPose());
        to.SetLocalScale(from._localScale);
        for (Component* original : from._components) {
            Component& component = to._attach(original->_make);
            counterparts.copies[original] = &component;
            FieldsOf(component).CopyFrom(FieldsOf(*original));
            component._enabled = original->_enabled;
            component._ready = true;
        }
        for (const Ref<Node>& child : from._children) {
            // When the copy is placed inside its own source, it turns up among the children being
            // copied. Without this check it would be copied into itself without end.
            if (child != &copy) self(self, *child, to.AddChild(child->name));
        }
    };
    copyNode(copyNode, source, copy);
    // Has to wait until the whole tree is copied, since a field may refer to a node or component
    // that comes later in it.
    for (const Ref<Component>& component : copy.GetAllInChildren<Component>(Search::All))
        FieldsOf(*component).Relink(counterparts);
}

void Template::FromValue(const Value& value) {
    *this = FindTemplate(base::FromValue<std::string>(value));
}

Node& Build(std::string name, const Builder& build, const Placement& placement) {
    return World::Current().Build(std::move(name), build, placement);
}

Node& Instantiate(const Template& source, const Placement& placement) {
    if (!source) throw MissingReference(fmt::format("Missing reference: there is no template '{}'", source.name));
    // "props/Crate" gives "Crate(Clone)". Without a slash, `rfind` returns `npos`, which wraps to
    // 0 when 1 is added, and the whole name is used.
    return Build(source.name.substr(source.name.rfind('/') + 1) + "(Clone)", source.build, placement);
}

Node& Instantiate(const Node& source, const Placement& placement) {
    return Build(source.name + "(Clone)", [&](Node& copy) { World::CopyTree(source, copy); }, placement);
}

}  // namespace atrium::scene
