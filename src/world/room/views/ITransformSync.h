#pragma once

namespace atrium::room {

/// A component that keeps a node's pose in step, and is switched off while something else moves the node.
class ITransformSync {
public:
    virtual ~ITransformSync() = default;

    virtual bool IsSyncEnabled() const = 0;
    virtual void SetSyncEnabled(bool enabled) = 0;
    /// Looks again at who owns the view.
    virtual void UpdateState() = 0;
};

}  // namespace atrium::room
