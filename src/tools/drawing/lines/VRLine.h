#pragma once

#include "world/room/parenting/Parentable.h"

namespace atrium::graphics {
class LineRenderer;
class Mesh;
}  // namespace atrium::graphics
namespace atrium::physics {
class MeshCollider;
}
namespace atrium::room {
class VRParentContainer;
}

namespace atrium::drawing {

class VRDrawManager;

/// One line drawn in space. Its points are in its own node's space; when it is finished it gets a collider, which
/// stays off until an eraser comes near.
class VRLine : public scene::Component, public room::IDisableOnResize, public room::IParentable {
public:
    int playerId = 0;
    int lineId = 0;
    /// The first segment's id when the line was split into segments, else -1.
    int groupRootLineId = -1;
    Ref<graphics::LineRenderer> line;
    Ref<room::VRParentContainer> parentContainer;
    Ref<physics::MeshCollider> meshCollider;
    float simplifyThreshold = 0.001f;
    Ref<VRDrawManager> manager;

    bool IsLineFinished() const { return _isLineFinished; }

    /// A zero position is ignored, as is every point once the line is gone. A finished line that takes a point is
    /// no longer finished, until it is finished again.
    void AddPoint(Vec3 position, bool isLocalPoint);
    /// The points of a line that came whole, in its own space, in place of those it has: each as it is, its start
    /// among them, but for one that is not a number. Gives how many were left out; with none left it keeps its own.
    /// Its touchable shape is made again when it is finished again.
    int SetPoints(const std::vector<Vec3>& localPoints);
    /// Makes the touchable shape at the end of the frame.
    Task<> FinishLine();
    /// The same at once, for a line that came whole.
    void FinishNow();
    void DisableCollider();
    void EnableCollider();
    std::vector<Vec3> GetPointsInWorldSpace() const;
    int PointCount() const;
    /// The box around its points in its own space, kept as they come.
    const Bounds& LocalPointBounds() const { return _localBounds; }

    void Disable() override;
    void Enable() override;
    scene::Node& GetParentObject() override { return GetNode(); }
    bool IsDrawnLine() const override { return true; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onParented(Ref<scene::Node> parent);

    std::shared_ptr<graphics::Mesh> _mesh;
    Bounds _localBounds;
    bool _isLineFinished = false;
};

}  // namespace atrium::drawing
