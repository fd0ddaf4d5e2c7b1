#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace atrium::scene {
struct Template;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::editor {

/// The base of grabbable editor objects that carry a model made for them: the model goes under the object, centred
/// on the grab point, with a trigger box around it when it brings no collider of its own.
class BaseInteractable : public scene::Component {
public:
    /// Forgets the model's joint and hands, and destroys the model.
    virtual void Dispose();

protected:
    /// Builds `source` under this object; without one, only readies the grab.
    void _init(const scene::Template* source);

    /// In the model's space, moved to the grab point.
    Bounds bounds;
    Ref<scene::Node> spawnedAsset;
    Ref<toolkit::Interactable> interactable;

    void OnDestroy() override { Dispose(); }

private:
    Bounds _generateCollider(scene::Node& asset);
    void _moveChildItem(scene::Node& asset);

    Vec3 _positionOffset{};
    Quat _rotationOffset{1, 0, 0, 0};
};

}  // namespace atrium::editor
