/*
 * Draws a rectangle, rounded or bordered or partly filled, as a mesh of its own. `MeshToDraw`
 * gathers everything the shape depends on into a `Look` and calls `_build` only when that differs
 * from the last one. Building makes an outline, cuts it to the filled part and splits the pieces
 * into triangles, which works because every piece is convex. The texture is set on each draw and
 * needs no rebuild unless it changes the area.
 */
#include "platform/canvas/Image.h"

#include "platform/graphics/Texture.h"

namespace atrium::canvas {
namespace {

constexpr int kCornerSegments = 8;

/// Convex, and clockwise.
using Polygon = std::vector<Vec2>;

// One material serves all images that use the default, so an image's own texture goes into its
// property block.
struct ImageMaterial {
    ImageMaterial() { material.SetCull(graphics::Cull::Off); }
    graphics::Material material{graphics::shader::kUnlitTransparent};
};

/// The outline of a rounded rectangle, drawn `inset` further in. It has as many points whatever the inset.
Polygon Outline(const Rect& area, float radius, float inset) {
    float shortest = std::min(area.width, area.height) / 2;
    // Chosen before the inset shrinks the radius, so the outer and inner outlines of a border pair
    // up point by point: 36 points when rounded, 8 when not.
    int segments = radius > 0 ? kCornerSegments : 1;
    inset = std::min(inset, shortest);
    // For an area of 100 by 40, a radius of 30 and an inset of 5, the radius is first capped at 20
    // and becomes 15. The arcs' centres then lie at (±30, 0) from the middle.
    radius = std::max(0.f, std::min(radius, shortest) - inset);
    Vec2 half = area.Size() / 2.f - inset - radius;
    Polygon outline;
    for (int corner = 0; Vec2 side : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, -1), Vec2(-1, 1)}) {
        for (int step = 0; step <= segments; ++step) {
            float angle = (float(corner) + float(step) / float(segments)) * kPi / 2;
            outline.push_back(area.Center() + side * half + radius * Vec2(std::sin(angle), std::cos(angle)));
        }
        ++corner;
    }
    return outline;
}

/// What lies behind a line through `point`, as seen along `normal`.
Polygon Cut(const Polygon& polygon, Vec2 point, Vec2 normal) {
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 from = polygon[i], to = polygon[(i + 1) % polygon.size()];
        float a = glm::dot(from - point, normal), b = glm::dot(to - point, normal);
        if (a <= 0) kept.push_back(from);
        // The edge crosses the line, so `a` and `b` differ and the division is defined. With a =
        // -1 and b = 3 the new point lies a quarter of the way along.
        if ((a <= 0) != (b <= 0)) kept.push_back(glm::mix(from, to, a / (a - b)));
    }
    return kept;
}

std::vector<Polygon> Filled(const Polygon& polygon, const Rect& area, FillMethod method, float amount) {
    if (amount == 1) return {polygon};
    if (method != FillMethod::Radial) {
        return {
            Cut(polygon, area.Min() + area.Size() * amount, method == FillMethod::Vertical ? Vec2(0, 1) : Vec2(1, 0))};
    }
    // The normal points clockwise from the hand. At 0.25 the hand points right and the normal
    // down, which leaves the upper right quarter.
    Vec2 center = area.Center(), pastTheHand{std::cos(2 * kPi * amount), -std::sin(2 * kPi * amount)};
    Polygon right = Cut(polygon, center, {-1, 0});
    if (amount <= 0.5f) return {Cut(right, center, pastTheHand)};
    // More than half a turn is not convex, so the right half stays whole and only the left one is
    // cut.
    return {right, Cut(Cut(polygon, center, {1, 0}), center, pastTheHand)};
}

}  // namespace

Rect Image::_area() const {
    Rect area = GetRect().LocalRect();
    if (!preserveAspect || !texture) return area;
    Vec2 picture = Vec2(texture->Width(), texture->Height()) * glm::abs(uvRect.Size());
    // A texture of 200 by 100 in an area of 100 by 100 is shown at 100 by 50, centred.
    Vec2 size = picture * std::min(area.width / picture.x, area.height / picture.y), min = area.Center() - size / 2.f;
    return {min.x, min.y, size.x, size.y};
}

Bounds Image::LocalBounds() const {
    Rect area = _area();
    return {{area.Center(), 0}, {area.Size(), 0}};
}

void Image::ListFields(Fields& fields) {
    Renderer::ListFields(fields);
    ATRIUM_FIELDS(color, texture, uvRect, preserveAspect, cornerRadius, borderWidth, fillAmount, fillMethod,
                  raycastTarget);
}

const graphics::Mesh* Image::MeshToDraw(Vec3) {
    Look look{_area(), uvRect, stateColor.value_or(color), cornerRadius, borderWidth, Clamp01(fillAmount), fillMethod};
    // Written as a negated test so that a NaN extent draws nothing as well.
    if (!(look.area.width > 0 && look.area.height > 0 && look.fillAmount > 0 && look.color.a > 0)) return nullptr;
    if (look != _built) _build(look);
    if (texture) {
        EditPropertyBlock().SetTexture(graphics::kMainTexture, texture);
    } else {
        EditPropertyBlock().Remove(graphics::kMainTexture);
    }
    return &_mesh;
}

const graphics::Material* Image::DefaultMaterial() const {
    return &Slot<ImageMaterial>().material;
}

void Image::_build(const Look& look) {
    _built = look;
    _mesh.Clear();
    auto add = [&](const Polygon& whole) {
        for (const Polygon& part : Filled(whole, look.area, look.fillMethod, look.fillAmount)) {
            auto first = uint32_t(_mesh.positions.size());
            for (Vec2 point : part) {
                // Taken from the position in the whole area, so a partial fill uncovers the
                // picture instead of squeezing it.
                Vec2 uv = look.uv.Min() + look.uv.Size() * (point - look.area.Min()) / look.area.Size();
                uint32_t index = _mesh.AddVertex({point, 0}, -kForward, uv);
                // A fan around the piece's first point; the first two points make no triangle yet.
                if (index >= first + 2) _mesh.AddTriangle(first, index - 1, index);
            }
        }
    };
    Polygon outer = Outline(look.area, look.cornerRadius, 0);
    if (look.borderWidth > 0) {
        Polygon inner = Outline(look.area, look.cornerRadius, look.borderWidth);
        // `last` starts at the final point, so the first quad closes the ring.
        for (size_t i = 0, last = outer.size() - 1; i < outer.size(); last = i++) {
            add({outer[last], outer[i], inner[i], inner[last]});
        }
    } else {
        add(outer);
    }
    _mesh.colors.assign(_mesh.positions.size(), look.color);
    _mesh.MarkChanged();
}

}  // namespace atrium::canvas
