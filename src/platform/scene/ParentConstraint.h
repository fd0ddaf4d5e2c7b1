#pragma once

#include "platform/scene/Component.h"

namespace atrium::scene {

/// Carries its node along with another as if it were its child, but without its scale and without changing the tree.
class ParentConstraint : public Component {
public:
    Ref<Node> source;
    /// The node's pose as seen from the source.
    Pose offset;
    float weight = 1;

    /// Follows `node` from where this node stands now.
    void Attach(Node& node);
    /// Moves the node now. It happens by itself after all other late updates.
    void Apply();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(source, offset, weight); }

private:
    void OnLateUpdate() override { Apply(); }
    int Order() const override { return 10000; }
};

}  // namespace atrium::scene
