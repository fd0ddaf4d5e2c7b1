/*
 * Builds the outlines of simple shapes as lists of points and shows them as thin lines in the
 * world. The Draw methods get their points from the matching Get methods, except for the cube,
 * which walks its own corners. All end in DrawShape, which makes a new node with a line renderer
 * for each call and schedules its removal. No state is kept between calls.
 */
#include "foundation/rendering/diagnostics/GizmoHelper.h"

#include "platform/graphics/LineRenderer.h"

namespace atrium::rendering {
namespace {

constexpr float kLineWidth = 0.004f;
// The head's length as a share of the arrow's whole size.
constexpr float kArrowHead = 0.3f;

/// Two axes across a direction.
std::pair<Vec3, Vec3> AxesAcross(Vec3 normal) {
    Vec3 side = Normalized(Cross(normal, kUp));
    // A normal along kUp has a zero cross product with it, so kForward takes its place. This is
    // the case for the default normal of squares and circles.
    if (side == Vec3(0)) side = Normalized(Cross(normal, kForward));
    return {side, Normalized(Cross(side, normal))};
}

}  // namespace

void GizmoHelper::DrawShape(Points points, Tint color, bool closed, float seconds) {
    // One point makes no line. An empty list, as GetMinusPoints gives for an unknown axis, also
    // ends here, before a node is made.
    if (points.size() < 2) return;
    auto& line = scene::Node::Create("Gizmo").Add<graphics::LineRenderer>();
    line.points = std::move(points);
    line.loop = closed;
    line.startColor = line.endColor = color.value_or(kWhite);
    line.SetWidth(kLineWidth);
    line.GetNode().Destroy(seconds);
}

void GizmoHelper::DrawWireCube(Vec3 position, Vec3 size, Tint color) {
    Points points;
    // A walk along all twelve edges; a corner's bits are its x, y and z.
    for (int corner : {0, 1, 3, 2, 0, 4, 5, 1, 5, 7, 3, 7, 6, 2, 6, 4}) {
        // Corner 5 is binary 101, so x and z are 1 and y is 0; less 0.5 that is (0.5, -0.5, 0.5)
        // times the size. The 16 corners make 15 strokes, of which three go back over an edge to
        // keep the line unbroken.
        points.push_back(position + size * (Vec3(corner & 1, corner >> 1 & 1, corner >> 2) - 0.5f));
    }
    DrawShape(std::move(points), color, false);
}

void GizmoHelper::DrawArrow(Vec3 position, Vec3 direction, float size, Tint color) {
    DrawShape(GetArrowPoints(position, direction, size), color, false);
}
void GizmoHelper::DrawPlus(Vec3 position, float size, Tint color) {
    DrawShape(GetPlusPoints(position, size), color, false);
}
void GizmoHelper::DrawMinus(Vec3 position, float size, Tint color, Axis axis) {
    DrawShape(GetMinusPoints(position, size, axis), color, false);
}
void GizmoHelper::DrawSquare(Vec3 position, float size, Tint color, Vec3 normal) {
    DrawShape(GetSquarePoints(position, size, normal), color, true);
}

void GizmoHelper::DrawCircle(Vec3 position, float radius, Tint color, Vec3 normal, int segments, float degrees,
                             float startAngleOffset, bool connectCenter) {
    // Only a full turn is closed into a loop; a partial arc keeps its two ends apart.
    DrawShape(GetCirclePoints(position, radius, normal, degrees, startAngleOffset, segments, connectCenter), color,
              Near(degrees, 360));
}

GizmoHelper::Points GizmoHelper::GetArrowPoints(Vec3 position, Vec3 direction, float size) {
    direction = Normalized(direction);
    auto [side, other] = AxesAcross(direction);
    float head = kArrowHead * size;
    Vec3 tip = position + direction * size;
    Points points{position};
    // Each barb starts again at the tip, so the strip returns there before the next one. With a
    // size of 2 the head is 0.6, and each barb ends 0.6 behind the tip and 0.3 to the side.
    for (Vec3 barb : {side, -side, other, -other})
        points.insert(points.end(), {tip, tip - direction * head + barb * head / 2.f});
    return points;
}

GizmoHelper::Points GizmoHelper::GetPlusPoints(Vec3 position, float size) {
    Vec3 across = kRight * size / 2.f, up = kUp * size / 2.f;
    return {position - across, position + across, position - up, position + up};
}

GizmoHelper::Points GizmoHelper::GetMinusPoints(Vec3 position, float size, Axis axis) {
    // The axis becomes an index into the vector below, so a value cast from outside the enum must
    // stop here.
    if (axis < Axis::X || axis > Axis::Z) return {};
    Vec3 half;
    half[int(axis)] = size / 2;
    return {position - half, position + half};
}

GizmoHelper::Points GizmoHelper::GetSquarePoints(Vec3 position, float size, Vec3 normal) {
    auto [side, other] = AxesAcross(normal);
    Vec3 a = side * size / 2.f, b = other * size / 2.f;
    // The corners go round the outline in order; the fourth side comes from DrawSquare asking for
    // a closed line.
    return {position - a + b, position + a + b, position + a - b, position - a - b};
}

GizmoHelper::Points GizmoHelper::GetCirclePoints(Vec3 position, float radius, Vec3 normal, float degrees,
                                                 float startAngleOffset, int segments, bool connectCenter) {
    degrees = Clamp(degrees, 0.1f, 360);
    // The segments are meant for a full circle and shared out by angle: 90 degrees of 32 segments
    // gives 8 steps. Rounding up and the minimum of 2 keep small arcs from collapsing.
    int count = std::max(2, CeilToInt(degrees / 360 * float(segments)));
    auto [side, other] = AxesAcross(normal);
    Points points;
    if (connectCenter) points.push_back(position);
    // The end is included, so 8 steps give 9 points, and a full circle's last point falls on its
    // first.
    for (int i = 0; i <= count; ++i) {
        float angle = (startAngleOffset + float(i) * degrees / float(count)) * kDegToRad;
        points.push_back(position + (side * std::cos(angle) + other * std::sin(angle)) * radius);
    }
    if (connectCenter) points.push_back(position);
    return points;
}

}  // namespace atrium::rendering
