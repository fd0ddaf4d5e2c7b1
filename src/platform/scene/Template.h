#pragma once

#include <functional>
#include <optional>

#include "platform/base/Value.h"
#include "platform/scene/Node.h"

namespace atrium::scene {

/// Fills an empty node with children and components. No hook runs until it has returned.
using Builder = std::function<void(Node& root)>;

/// A reusable object tree. As a field it is stored by name, and found again among the registered templates.
struct Template {
    std::string name;
    Builder build;

    explicit operator bool() const { return bool(build); }
    Value ToValue() const { return name; }
    void FromValue(const Value& value);
};

/// Where a new tree goes.
struct Placement {
    Ref<Node> parent;
    /// In the world. Without it, the tree keeps its own pose as its local one.
    std::optional<Pose> pose;
    /// Runs on the finished tree before any hook: the place for view ids and instantiation data.
    Builder prepare;
};

/// Builds a tree named "<name>(Clone)". When it is active, its components are created and enabled inside the call.
/// Throws for an empty template.
Node& Instantiate(const Template& source, const Placement& placement = {});

/// Copies a live tree by its components' field lists. References into the tree point into the copy; meshes and
/// materials are shared; event subscriptions are not copied.
Node& Instantiate(const Node& source, const Placement& placement = {});

/// Builds a tree under the given name, in the same way.
Node& Build(std::string name, const Builder& build, const Placement& placement = {});

}  // namespace atrium::scene
