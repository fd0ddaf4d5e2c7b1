#pragma once

#include "platform/base/Jobs.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

// The older, simpler culling: an object is hidden while its origin is out of the camera's view.
namespace atrium::rendering::frustum {

class ICullable {
public:
    virtual ~ICullable() = default;
    virtual void CullObject() = 0;
    virtual void UnCullObject() = 0;
};

/// Switches the renderers that it finds below it at its start.
class CullMesh : public scene::Component, public ICullable {
public:
    void CullObject() override { _show(false); }
    void UnCullObject() override { _show(true); }

private:
    void OnStart() override { _renderers = GetNode().GetAllInChildren<graphics::Renderer>(); }
    void _show(bool shown);

    std::vector<Ref<graphics::Renderer>> _renderers;
};

class CullingManager;

/// Stands for the cullables that it finds below it at its start.
class CullHandler : public scene::Component {
public:
    int managerIndex = -1;
    /// Not read: every handler is tested as a point.
    Vec3 extends{1, 1, 1};

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(extends); }

    void SetCullState(bool visible);

private:
    void OnEnable() override;
    void OnStart() override { _cullables = GetNode().GetAllInChildren<ICullable>(); }
    void OnDisable() override;

    std::vector<Ref<ICullable>> _cullables;
    Ref<CullingManager> _manager;
};

class CullingManager : public scene::Component {
public:
    static constexpr size_t kCapacity = 500;

    /// It works only while this is set.
    bool drawOnlyCulled = false;
    /// Without one, everything is culled.
    Ref<graphics::Camera> targetCamera;

    /// Ignored when it is full.
    void RegisterCullable(CullHandler& handler);
    void UnregisterCullable(CullHandler& handler);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(drawOnlyCulled, targetCamera); }

private:
    void OnUpdate() override;
    void OnLateUpdate() override;

    std::vector<Ref<CullHandler>> _handlers;
    /// Nothing for a handler that comes back, which may have left while it was culled.
    std::vector<std::optional<bool>> _previousStates;
    std::vector<Vec3> _positions;
    std::vector<int> _filteredIndices;
    Job _cullJobHandle;  // last, so that it is waited for before its arrays go
};

}  // namespace atrium::rendering::frustum
