#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace atrium::editor {

/// One blend shape that a direction of the shape cube moves, and the axis ends it spans.
struct SliderShapeValue {
    std::string blendshapeName;
    int blendshapeIndex = -1;
    float minValue = 0, maxValue = 100;
    bool posX = false, posY = false, posZ = false, negX = false, negY = false, negZ = false;
};

/// The selector of the shape cube: its position, each axis within -0.5..0.5, is the shapes' values. The handle the
/// user drags pulls the selector after it, `sensitivity` times slower.
class ThreeAxisSlider {
public:
    static constexpr float kDefaultSensitivity = 3;

    enum Direction { PosX, PosY, PosZ, NegX, NegY, NegZ };
    /// By direction, in the order +X, +Y, +Z, -X, -Y, -Z.
    std::array<std::vector<SliderShapeValue>, 6> lists;
    /// The last value written per direction, for the labels.
    std::array<float, 6> finalValues{};

    std::function<float(int index)> readValue;
    std::function<void(int index, float value)> writeValue;

    /// A sensitivity of 0 or less (a slip in the back end's configuration) takes the default.
    void SetSensitivity(float value);
    float Sensitivity() const { return _sensitivity; }

    /// The selector and the handle where the shapes' current values put them.
    void PlaceFromValues();
    /// While grabbed, once a frame: the selector follows the handle's local position and every listed shape gets
    /// its value.
    void Follow(Vec3 handle);
    /// The handle comes back to the selector, so it never rests outside the cube.
    void Release() { _handle = _selector; }

    Vec3 Selector() const { return _selector; }
    Vec3 Handle() const { return _handle; }
    /// The open range of each axis: a direction without shapes is closed.
    Vec3 Lower() const;
    Vec3 Upper() const;

    /// Where a selector position puts one shape. Not clamped: a shape on two or three axes can exceed `maxValue`.
    static float ValueAt(Vec3 selector, const SliderShapeValue& element);
    /// Where one direction's first shape puts the selector along its axis.
    float GroupValue(const std::vector<SliderShapeValue>& list) const;

private:
    float _sensitivity = kDefaultSensitivity;
    Vec3 _selector{0}, _handle{0};
};

}  // namespace atrium::editor
