#pragma once

#include <array>
#include <optional>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {

class RenderTexture;

/// Where a picture is taken from, and through what lens.
struct View {
    Pose pose;
    /// From the eye's space (x right, y up, z forward) to OpenGL's clip space.
    Mat4 projection{1};

    /// From the tangents of the four half angles; `left` and `down` are negative for a view that holds its own axis.
    static Mat4 Perspective(float left, float right, float down, float up, float nearClip, float farClip);
    static Mat4 Orthographic(Rect area, float nearClip, float farClip);
    /// The projection with its near plane moved onto `plane` (in the eye's space, positive on the side that is seen).
    static Mat4 ClippedAt(const Mat4& projection, Vec4 plane);
    Mat4 WorldToClip() const;
};

struct Frustum {
    std::array<Plane, 6> planes;

    static Frustum Of(const Mat4& worldToClip);
    bool Intersects(const Bounds& bounds) const;
    bool Intersects(Vec3 center, float radius) const;
};

enum class Clear { Sky, Color, Depth, Nothing };

/// Looks along its node's z. An enabled camera draws each frame to the window or to its target, if there is a window
/// or a headset; any camera draws on demand (see Rendering.h).
class Camera : public scene::Component {
public:
    /// Vertical.
    float fieldOfView = 60;
    float nearClip = 0.05f;
    float farClip = 1000;
    bool orthographic = false;
    /// Half the height that is seen.
    float orthographicSize = 5;
    /// 0 follows the target.
    float aspect = 0;
    /// Lower is drawn first.
    float depth = 0;
    scene::LayerMask cullingMask = scene::kAllLayers;
    /// Without a sky, `Clear::Sky` gives the background.
    Clear clear = Clear::Sky;
    Color background = Color::Rgb(0xDCE6EA);
    /// Its part of the window or target, from 0 to 1.
    Rect viewport{0, 0, 1, 1};
    /// In the world: what lies behind it is not drawn, as for a mirror or a portal. It takes the place of the near
    /// plane, so it should face the camera.
    std::optional<Plane> clipPlane;
    std::shared_ptr<RenderTexture> target;
    /// Whether what occlusion culling hides is left out of its pictures (`Renderer::occluded`).
    bool useOcclusionCulling = true;

    /// The enabled ones, in drawing order.
    static std::vector<Ref<Camera>> All();
    /// The first enabled one whose node has the tag "MainCamera".
    static Ref<Camera> Main();
    /// Of the enabled ones that draw on the screen rather than into a target, the one drawn last.
    static Ref<Camera> LastOnScreen();

    /// Draws into `target` now.
    void Render();

    Vec2 PixelSize() const;
    float Aspect() const;
    View GetView() const { return GetView(Aspect()); }
    View GetView(float aspectRatio) const;
    Frustum GetFrustum() const { return Frustum::Of(GetView().WorldToClip()); }

    // The viewport runs from 0 to 1 and the screen in pixels, both from the lower left; z is metres ahead.
    Vec3 WorldToViewport(Vec3 point) const;
    Vec3 ViewportToWorld(Vec3 point) const;
    Vec3 WorldToScreen(Vec3 point) const;
    Ray ViewportRay(Vec2 point) const;
    Ray ScreenRay(Vec2 pixel) const;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
};

/// Raised around each picture that any camera of the current app takes.
struct CameraEvents {
    Event<Camera&> OnBegin;
    Event<Camera&> OnEnd;

    static CameraEvents& Current();
};

}  // namespace atrium::graphics
