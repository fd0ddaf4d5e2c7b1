#pragma once

#include "foundation/rendering/occlusion/Occludable.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Queries.h"

namespace atrium::rendering {

/// Finds out once a frame which registered objects the camera can see. A point is seen when it lies in the widened
/// view and is either near or at the end of a clear ray. The option "-hqCapture" switches it off.
class OcclusionSystem : public scene::Component {
public:
    /// The first one; any other destroys itself.
    static Ref<OcclusionSystem>& Instance() { return Slot<Ref<OcclusionSystem>>(); }

    bool drawDebug = false;
    /// The view is widened by this share.
    float overScan = 0.5f;
    /// Nearer points count as seen even behind a wall.
    float overrideDistance = 2;
    /// For a photo: a pass is applied in its own frame even if the set of objects has just changed.
    bool forceVisible = false;

    void RegisterOccludable(Ref<IOccludable> occludable);
    void UnregisterOccludable(Ref<IOccludable> occludable);
    /// An empty one is ignored.
    void SetCamera(Ref<graphics::Camera> camera);
    /// Forgets all registrations.
    void Dispose();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(drawDebug, overScan, overrideDistance); }

private:
    struct OccludableData {
        Ref<IOccludable> occludable;
        scene::LayerMask layerMask;
        std::vector<Vec3> raycastPoints;
        /// How many of its points are seen: as last told, and in this pass.
        int applied, found;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    int Order() const override { return -100; }  // before the objects that are created with it

    void _buildRayCastCommands();
    void _drawRays() const;

    std::vector<OccludableData> _occludables;
    Ref<graphics::Camera> _trackingCamera;
    bool _overrideOcclusion = false;
    bool _updatingList = false;
    // The rays of this pass: only those for points in view.
    std::vector<physics::RayQuery> _commands;
    std::vector<physics::Hit> _results;
    std::vector<size_t> _owners;
};

}  // namespace atrium::rendering
