#pragma once

#include "platform/scene/Node.h"

namespace atrium::scene {

/// A set of trees that is loaded and unloaded as one.
class Scene final : public Object {
public:
    const std::string& Name() const { return _name; }
    /// Its place among the app's numbered scenes, or -1.
    int Index() const { return _index; }
    const std::vector<Ref<Node>>& Roots() const { return _roots; }

    /// Moves a tree here, as a root.
    void Adopt(Node& node);
    /// While its trees are being destroyed because it is unloaded.
    bool IsUnloading() const { return _unloading; }

private:
    friend class Node;
    friend class World;

    Scene(std::string name, int index) : _name(std::move(name)), _index(index) {}

    std::string _name;
    int _index;
    std::vector<Ref<Node>> _roots;
    bool _unloading = false;
};

}  // namespace atrium::scene
