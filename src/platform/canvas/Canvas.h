#pragma once

#include "platform/canvas/RectTransform.h"

namespace atrium::graphics {
class Camera;
}

namespace atrium::canvas {

enum class CanvasMode { World, Screen };

/// The root of a flat panel, which faces -z. What lies below it is drawn in the order of the tree, and hidden while
/// it is disabled. Canvases may nest.
///
/// Layouts run at the end of a frame that changed a rectangle, and before each picture; colours, alpha and masks are
/// applied before each picture. So a canvas that nobody changes or looks at costs nothing.
class Canvas final : public scene::Component {
public:
    /// A screen canvas covers the window; its node's world x and y are pixels.
    CanvasMode mode = CanvasMode::World;
    /// A screen canvas is scaled to be this many units high; with 0 a unit is a pixel.
    float referenceHeight = 720;
    /// Among screen canvases; and for a nested one with `overrideSorting`, which also escapes the masks above it.
    int sortingOrder = 0;
    bool overrideSorting = false;
    /// Whether `Raycast` finds what is on it.
    bool receivesRays = true;
    /// Through which the mouse sees a world canvas (see `CanvasInput::mouseReachesWorld`).
    Ref<graphics::Camera> eventCamera;

    RectTransform& GetRect() const { return GetNode().GetOrAdd<RectTransform>(); }
    void ListFields(Fields& fields) override;

private:
    friend class Director;

    void OnCreate() override;

    bool _needsLayout = false;
    /// Around all that is on it, which may overhang its own rectangle. Measured for the first ray after a layout.
    std::optional<Rect> _reach;
};

/// Fades and locks all that lies at and below its node.
class CanvasGroup final : public scene::Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(alpha, interactable, blocksRaycasts); }
};

/// While enabled, it cuts what lies below its node to its rectangle.
class Mask final : public scene::Component {};

/// Lays out all canvases now.
void ForceLayout();
/// Has the canvas above a node laid out at the end of this frame.
void RequestLayout(const scene::Node& node);

struct CanvasHit {
    /// Of the topmost image or text that is a `raycastTarget`. `FindHandler` leads from there to its control.
    Ref<scene::Node> node;
    Vec3 point;
    float distance = 0;
};

/// The nearest world canvas that a ray meets from the front.
std::optional<CanvasHit> Raycast(const Ray& ray, float maxDistance = 1000, scene::LayerMask layers = scene::kAllLayers);
/// The screen canvases, at a pixel from the lower left corner.
std::optional<CanvasHit> RaycastScreen(Vec2 pixel);
/// The ray that stands for that pixel.
Ray ScreenRay(Vec2 pixel);

}  // namespace atrium::canvas
