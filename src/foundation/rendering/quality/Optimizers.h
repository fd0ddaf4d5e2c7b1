#pragma once

#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

// Small components that make what lies below them cheaper to draw.
namespace atrium::rendering {

/// Lights all renderers below it as if they stood at one place.
class OptimizePerformance : public scene::Component {
public:
    Ref<scene::Node> probeAnchor;
    /// Those that the last update found.
    std::vector<Ref<graphics::Renderer>> renderers;

    void UpdateMeshes();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(probeAnchor); }

private:
    void OnEnable() override { UpdateMeshes(); }
};

/// Merges the meshes below it, which must not move afterwards.
class OptimizeByCombine : public scene::Component {
public:
    enum class StartEventEnum { Create, Start, Delayed };

    StartEventEnum startEvent = StartEventEnum::Start;
    float delay = 0.1f;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(startEvent, delay); }

private:
    void OnCreate() override;
    void OnStart() override;
};

/// Makes its children roots at the end of its first frame.
class OptimizeByHierarchy : public scene::Component {
    void OnStart() override { Run(_flatten()); }
    Task<> _flatten();
};

/// Occlusion data that came baked with a location: a tree of nodes, each with the renderers seen from it.
class IBakedCulling {
public:
    virtual ~IBakedCulling() = default;
    /// From every node's list, the renderers that have gone since the bake.
    virtual void DropMissingRenderers() = 0;
    /// Takes effect once the component is enabled again.
    virtual void AddCamera(graphics::Camera& camera) = 0;
};

/// Occlusion that a location computes as it is viewed, for the objects that move in it.
class IDynamicCulling {
public:
    virtual ~IDynamicCulling() = default;
    virtual void AddCamera(graphics::Camera& camera) = 0;
};

/// Hands the main camera, a second after there is one, to the baked culling below it and the dynamic culling on it.
class SetOptimizerCamera : public scene::Component {
public:
    Ref<graphics::Camera> optimizerCamera;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(optimizerCamera); }

private:
    void OnStart() override { Run(_attach()); }
    Task<> _attach();
    void _dropMissingRenderers() const;
};

}  // namespace atrium::rendering
