/*
 * Turns a camera's settings and its node's pose into projection matrices, culling planes and
 * conversions between world, viewport and screen. `HalfExtent` holds the lens: both the projection
 * and the point conversions use it, which keeps what is drawn and what is pointed at in agreement.
 * Cameras enlist in the current `Roster` when enabled, and the lookups skip those that are not on.
 */
#include "platform/graphics/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>

#include "platform/graphics/Roster.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Texture.h"

namespace atrium::graphics {
namespace {

/// Half of what the camera sees, at a distance ahead.
Vec2 HalfExtent(const Camera& camera, float aspect, float distance) {
    float height =
        camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * kDegToRad / 2) * distance;
    return {height * aspect, height};
}

}  // namespace

// Depth goes from -1 at `nearClip` to 1 at `farClip`, and w is the distance ahead. The third
// column shifts a lopsided view: with left = -1 and right = 3, the tangent 1 lands at 2 / 4 - 2 /
// 4 = 0, the middle.
Mat4 View::Perspective(float left, float right, float down, float up, float nearClip, float farClip) {
    Mat4 matrix(0);
    matrix[0][0] = 2 / (right - left);
    matrix[1][1] = 2 / (up - down);
    matrix[2] = {(left + right) / (left - right), (down + up) / (down - up),
                 (farClip + nearClip) / (farClip - nearClip), 1};
    matrix[3][2] = 2 * farClip * nearClip / (nearClip - farClip);
    return matrix;
}

Mat4 View::ClippedAt(const Mat4& projection, Vec4 plane) {
    const auto sign = [](float f) { return f > 0 ? 1.f : f < 0 ? -1.f : 0.f; };
    // The corner of the view that lies farthest behind the plane, in the eye's space.
    const Vec4 corner = glm::inverse(projection) * Vec4(sign(plane.x), sign(plane.y), 1, 1);
    const float across = glm::dot(plane, corner);
    // The plane passes through the corner, so there is nothing to scale by; the division below
    // would blow up.
    if (std::abs(across) < 1e-12f) return projection;
    const Vec4 lastRow{projection[0][3], projection[1][3], projection[2][3], projection[3][3]};
    // On the plane the first term is 0, so depth is -w, the near limit; at the corner it is +w,
    // the far limit. The plane's length cancels out. Only the depth row changes, so points keep
    // their place in the picture.
    const Vec4 depthRow = plane * (2 * glm::dot(lastRow, corner) / across) - lastRow;
    Mat4 matrix = projection;
    for (int column = 0; column < 4; ++column) matrix[column][2] = depthRow[column];
    return matrix;
}

Mat4 View::Orthographic(Rect area, float nearClip, float farClip) {
    return glm::orthoLH_NO(area.x, area.Max().x, area.y, area.Max().y, nearClip, farClip);
}

Mat4 View::WorldToClip() const {
    Pose inverse = pose.Inverted();
    return projection * Compose(inverse.position, inverse.rotation, Vec3(1));
}

Frustum Frustum::Of(const Mat4& worldToClip) {
    Mat4 rows = glm::transpose(worldToClip);
    Frustum frustum;
    for (int i = 0; i < 6; ++i) {
        // A point is inside where -w <= x, y, z <= w. Each pair of planes takes one axis, first
        // its -w side and then its +w side: left, right, bottom, top, near, far.
        Vec4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
        if (float length = Length(plane); length > 0) plane /= length;
        frustum.planes[i] = {Vec3(plane), plane.w};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    // The dot product is how far the box reaches along the normal: for the normal (1, 0, 0) and
    // extents (2, 1, 1), a centre up to 2 behind the plane still passes. A box outside near a
    // corner of the view may pass too, as no single plane excludes it.
    return std::ranges::all_of(planes, [&](const Plane& plane) {
        return plane.DistanceTo(bounds.center) >= -Dot(glm::abs(plane.normal), bounds.Extents());
    });
}

bool Frustum::Intersects(Vec3 center, float radius) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) { return plane.DistanceTo(center) >= -radius; });
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras;
    std::ranges::copy_if(Slot<Roster>().cameras, std::back_inserter(cameras), Roster::IsOn<Camera>);
    // Stable, so cameras of equal depth stay in the roster's order. `LastOnScreen` relies on this
    // with its `>=`, which lets the later of two equals win.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
    return cameras;
}

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : Slot<Roster>().cameras) {
        if (Roster::IsOn(camera) && camera->GetNode().tag == "MainCamera") return camera;
    }
    return {};
}

// As `All` orders them, without a list.
Ref<Camera> Camera::LastOnScreen() {
    Ref<Camera> last;
    for (const Ref<Camera>& camera : Slot<Roster>().cameras) {
        if (Roster::IsOn(camera) && !camera->target && (!last || camera->depth >= last->depth)) last = camera;
    }
    return last;
}

Vec2 Camera::PixelSize() const {
    return (target ? Vec2(target->Width(), target->Height()) : Screen::Current().Size()) * viewport.Size();
}

float Camera::Aspect() const {
    // At least one pixel of height is assumed, so an empty window does not divide by zero.
    return aspect > 0 ? aspect : PixelSize().x / std::max(PixelSize().y, 1.f);
}

View Camera::GetView(float aspectRatio) const {
    // At distance 1 the half extents are the tangents that `Perspective` expects; an orthographic
    // camera gives the same extents at any distance.
    Vec2 half = HalfExtent(*this, aspectRatio, 1);
    View view{GetNode().WorldPose(),
              orthographic ? View::Orthographic({-half.x, -half.y, 2 * half.x, 2 * half.y}, nearClip, farClip)
                           : View::Perspective(-half.x, half.x, -half.y, half.y, nearClip, farClip)};
    if (clipPlane) {
        // The plane in the eye's space; the near plane is tilted onto it, so depth is kept for what lies beyond.
        const Pose inverse = view.pose.Inverted();
        const Vec3 normal = inverse.rotation * clipPlane->normal;
        // `normal * -offset` is the point of the plane nearest to the world's origin, given a
        // normal of length 1.
        const Vec3 onPlane = inverse * (clipPlane->normal * -clipPlane->offset);
        view.projection = View::ClippedAt(view.projection, Vec4(normal, -Dot(normal, onPlane)));
    }
    return view;
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
    Vec3 local = GetNode().WorldPose().Inverted() * point;
    Vec2 half = HalfExtent(*this, Aspect(), local.z);
    // In the eye's own plane a perspective view has no extent, so x and y are given as 0. Behind
    // the eye the extent is negative and x and y come out mirrored; callers can tell by the
    // negative z.
    return {half.y == 0 ? Vec2() : Vec2(local) / half / 2.f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    return GetNode().WorldPose() * Vec3((Vec2(point) * 2.f - 1.f) * HalfExtent(*this, Aspect(), point.z), point.z);
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
    Vec3 inViewport = WorldToViewport(point);
    // `PixelSize` covers just the viewport, so its corner is added in units of its size. With 1000
    // pixels and a viewport from 0.5 to 1, the middle is (0.5 / 0.5 + 0.5) * 500 = 750.
    // `ScreenRay` undoes this.
    return {(viewport.Min() / viewport.Size() + Vec2(inViewport)) * PixelSize(), inViewport.z};
}

Ray Camera::ViewportRay(Vec2 point) const {
    // Two points a metre apart in depth give the direction for either lens: spreading rays in
    // perspective, parallel ones otherwise.
    Vec3 origin = ViewportToWorld({point, nearClip});
    return {origin, Normalized(ViewportToWorld({point, nearClip + 1}) - origin)};
}

Ray Camera::ScreenRay(Vec2 pixel) const {
    return ViewportRay(pixel / PixelSize() - viewport.Min() / viewport.Size());
}

void Camera::ListFields(Fields& fields) {
    ATRIUM_FIELDS(fieldOfView, nearClip, farClip, orthographic, orthographicSize, aspect, depth, cullingMask, clear,
                  background, useOcclusionCulling);
}

void Camera::OnEnable() {
    Roster::Enlist(Slot<Roster>().cameras, *this);
}

CameraEvents& CameraEvents::Current() {
    return Slot<CameraEvents>();
}

}  // namespace atrium::graphics
