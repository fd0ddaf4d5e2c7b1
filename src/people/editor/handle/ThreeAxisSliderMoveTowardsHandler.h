#pragma once

#include <limits>

#include "people/editor/handle/ThreeAxisSlider.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
class LineRenderer;
class TextRenderer;
}  // namespace atrium::graphics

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
    /// Where the set's name and the six labels are shown, only with the configuration's debug flag.
    Ref<graphics::TextRenderer> cubeTextLabel, xAxisPosText, yAxisPosText, zAxisPosText, xAxisNegText, yAxisNegText,
        zAxisNegText;
    bool _isGrabbed = false;
    float _autoCloseTimeout = kAutoCloseSeconds;
    double _lastGrabTime = std::numeric_limits<double>::max();

    /// The main camera when the cube opened.
    Ref<graphics::Camera> vrCamera;
    /// The colour of the line from the selector to the handle.
    static constexpr Color zarnColor{0.8f, 0.40392157f, 0.28235295f, 1};

    /// By the face dot that spawned the cube, with the shapes of its set. For a live avatar (`flip`) the cube turns
    /// with the face interface, as the mirror shows it. Without a cube element or a shape handler it stays inert.
    void Init(const BlendshapeSliderCubeElement* cubeElement, Ref<scene::Node> dotTransform, bool flip,
              float newSensitivity);
    /// The handle's grab and release.
    void ToggleIsGrabbed(bool toggle);
    const ThreeAxisSlider& Slider() const { return _slider; }

    void ListFields(Fields& fields) override;

private:
    ThreeAxisSlider _slider;
    std::optional<BlendshapeSliderCubeElement> _sliderCubeElement;
    Ref<graphics::LineRenderer> _lineRenderer;
    BodyPartEnum _bodyPart = BodyPartEnum::Face;

    void OnCreate() override;
    void OnUpdate() override;
    void _place();
    void _showTexts();
    void _updateLabels();
};

}  // namespace atrium::editor
