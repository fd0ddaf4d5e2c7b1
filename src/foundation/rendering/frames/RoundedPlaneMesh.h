#pragma once

#include "foundation/rendering/frames/IResizeFrame.h"
#include "platform/graphics/Mesh.h"
#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Gives its node's `MeshRenderer` a rectangle with round corners that keep their shape at any size. It lies in the xy
/// plane and is seen from +z, so its left is +x. A box collider on the node follows its size.
class RoundedPlaneMesh : public scene::Component, public IResizeFrame {
public:
    /// Nodes that are kept on the edges; any may be empty.
    struct Anchors {
        Ref<scene::Node> topLeft, topMiddle, topRight, middleLeft, middleRight, bottomLeft, bottomMiddle, bottomRight;
        ATRIUM_RECORD(topLeft, topMiddle, topRight, middleLeft, middleRight, bottomLeft, bottomMiddle, bottomRight)
    };

    float width = 1, height = 1;
    float cornerRadius = 0.1f;
    /// Segments for each corner.
    int resolution = 8;
    Anchors anchors;

    /// It may make the corners smaller, never larger.
    void SetSize(float newWidth, float newHeight) override;
    float GetAspectRatio() const override { return width / height; }
    /// Keeps the height.
    void SetAspectRatio(float aspectRatio) override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(width, height, cornerRadius, resolution, anchors); }

private:
    void OnEnable() override { _rebuild(); }
    void _rebuild();
    void _placeAnchors() const;

    std::shared_ptr<graphics::Mesh> _mesh = std::make_shared<graphics::Mesh>();
};

}  // namespace atrium::rendering
