#pragma once

#include <limits>

#include "people/editor/handle/ThreeAxisSlider.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The shape cube beside the mirror avatar's face: the user drags its handle and the selector inside, followed
/// along up to three axes, sets the face's, body's or beard's shapes at once. Unused for a while, it closes.
class ThreeAxisSliderMoveTowardsHandler : public scene::Component {
public:
    static constexpr float kAutoCloseSeconds = 5;

    float sensitivity = ThreeAxisSlider::kDefaultSensitivity;
    Ref<scene::Node> selectorObj, selectorHandler, cubeGeo;
    float xAxisValue = 0, yAxisValue = 0, zAxisValue = 0;
    /// The set's name, and per direction "X-Pos - shape\nvalue" (or "X-Pos - Value" for a closed one).
    std::string cubeText;
    std::array<std::string, 6> axisLabels;
    bool _isGrabbed = false;
    float _autoCloseTimeout = kAutoCloseSeconds;
    double _lastGrabTime = std::numeric_limits<double>::max();

    /// By the face dot that spawned the cube: the shapes by direction (+X, +Y, +Z, -X, -Y, -Z), named as on the
    /// avatar's mesh. Without a shape handler the cube stays inert.
    void Init(std::array<std::vector<SliderShapeValue>, 6> lists, BodyPartEnum bodyPart, std::string title,
              float newSensitivity);
    /// The handle's grab and release.
    void ToggleIsGrabbed(bool toggle);
    const ThreeAxisSlider& Slider() const { return _slider; }

    void ListFields(Fields& fields) override;

private:
    ThreeAxisSlider _slider;
    BodyPartEnum _bodyPart = BodyPartEnum::Face;

    void OnUpdate() override;
    void _place();
    void _updateLabels();
};

}  // namespace atrium::editor
