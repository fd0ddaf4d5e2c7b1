/*
 * Offers one-call drawing of debug shapes, along with the bare points of most of them for callers
 * that want to draw or test them otherwise. Everything is static and holds no state. Sizes are
 * full widths, centred on the position, except that an arrow starts there and a circle takes a
 * radius.
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/base/Color.h"

namespace atrium::rendering {

/// Draws thin lines in the world for debugging. A shape stays for one frame, unless told otherwise.
class GizmoHelper {
public:
    // The order matters: the value is used as the index of a vector's component.
    enum class Axis { X, Y, Z };
    using Points = std::vector<Vec3>;
    using Tint = std::optional<Color>;

    // Without a colour the line is white. Fewer than two points draw nothing.
    static void DrawShape(Points points, Tint color, bool closed, float seconds = 0);
    static void DrawWireCube(Vec3 position, Vec3 size, Tint color = {});
    static void DrawArrow(Vec3 position, Vec3 direction, float size, Tint color = {});
    static void DrawPlus(Vec3 position, float size, Tint color = {});
    static void DrawMinus(Vec3 position, float size, Tint color = {}, Axis axis = Axis::X);
    static void DrawSquare(Vec3 position, float size, Tint color = {}, Vec3 normal = kUp);
    static void DrawCircle(Vec3 position, float radius, Tint color = {}, Vec3 normal = kUp, int segments = 32,
                           float degrees = 360, float startAngleOffset = 0, bool connectCenter = false);

    // Each shape is one connected strip.
    static Points GetArrowPoints(Vec3 position, Vec3 direction, float size);
    static Points GetPlusPoints(Vec3 position, float size);
    static Points GetMinusPoints(Vec3 position, float size, Axis axis);
    static Points GetSquarePoints(Vec3 position, float size, Vec3 normal);
    static Points GetCirclePoints(Vec3 position, float radius, Vec3 normal, float degrees, float startAngleOffset,
                                  int segments, bool connectCenter);
};

}  // namespace atrium::rendering
