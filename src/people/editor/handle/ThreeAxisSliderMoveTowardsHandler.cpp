/*
 * Runs the shape cube in the scene: it fills a ThreeAxisSlider from the cube element, connects it
 * to the BlendshapeHandler and mirrors its position in the selector and handle nodes. Init comes
 * first; after that OnUpdate passes the handle's position to the slider while it is grabbed, and
 * counts towards closing while it is not. The slider works in the nodes' local coordinates, so the
 * cube can be turned without changing any value.
 */
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"

#include <fmt/format.h>

#include "foundation/view/camera/CameraManager.h"
#include "people/editor/faceui/FaceUiGroups.h"
#include "people/editor/faceui/FaceUiManager.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::editor {

namespace {

// The index copied here is provisional: Init looks it up again by name for the cube's body part.
SliderShapeValue ShapeOf(const BlendshapeSliderValueElement& element) {
    return {.blendshapeName = element.blendshapeName,
            .blendshapeIndex = element.blendshapeIndex,
            .minValue = element.minValue,
            .maxValue = element.maxValue,
            .posX = element.posXLeft,
            .posY = element.posYUp,
            .posZ = element.posZFront,
            .negX = element.negXRight,
            .negY = element.negYDown,
            .negZ = element.negZDeep};
}

/// 195 degrees, not 180: the cube shows a little of its side to the user facing the mirror.
constexpr float kFlipDegrees = 195;

}  // namespace

void ThreeAxisSliderMoveTowardsHandler::Init(const BlendshapeSliderCubeElement* cubeElement, Ref<scene::Node>,
                                             bool flip, float newSensitivity) {
    // A cube built in one go has its texts only after its creation.
    _showTexts();
    Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
    if (!cubeElement || !shapes) return;
    _slider.SetSensitivity(newSensitivity);
    // Reads back what the slider accepted, so a configured 0 shows here as 3.
    sensitivity = _slider.Sensitivity();
    _bodyPart = BodyPartEnum(cubeElement->bodyPart);
    if (cubeGeo) cubeGeo->SetLocalScale(Vec3(shapes->config.cubeScale));
    _autoCloseTimeout = shapes->config.cubeAutoCloseTime;
    // Starts the closing countdown. Until this line runs the time is the largest double, so a cube
    // that was never filled does not close itself.
    _lastGrabTime = Time::Now();
    vrCamera = view::CameraManager::CurrentCamera();
    cubeText = fmt::format("{} - {}", cubeElement->blendshapeSetId, cubeElement->blendshapeCategory);
    _sliderCubeElement = *cubeElement;
    // Works on the component's own copy, and before the lists are built, because ShapeOf copies
    // the minimum and maximum out of it.
    _sliderCubeElement->GenerateMinMaxValues();
    const BlendshapeSliderCubeElement& element = *_sliderCubeElement;
    // Must keep the order of ThreeAxisSlider::Direction, since the position in this array becomes
    // the direction.
    const std::vector<BlendshapeSliderValueElement>* sources[] = {&element.posXList, &element.posYList,
                                                                  &element.posZList, &element.negXList,
                                                                  &element.negYList, &element.negZList};
    std::array<std::vector<SliderShapeValue>, 6> lists;
    for (size_t i = 0; i < lists.size(); ++i) {
        for (const BlendshapeSliderValueElement& each : *sources[i]) {
            SliderShapeValue value = ShapeOf(each);
            value.blendshapeIndex = shapes->GetBlendShapeIndex(value.blendshapeName, _bodyPart);
            lists[i].push_back(std::move(value));
        }
    }
    // A second Init reuses the line instead of adding another renderer to the node.
    if (!_lineRenderer) {
        _lineRenderer = &GetNode().Add<graphics::LineRenderer>();
        _lineRenderer->materials = {graphics::theme::Flat(zarnColor)};
        _lineRenderer->startColor = _lineRenderer->endColor = zarnColor;
        _lineRenderer->points.resize(2);
        _lineRenderer->SetWidth(1);
        _lineRenderer->widthMultiplier = 0.001f;
    }
    if (flip && cubeGeo) {
        if (const Ref<FaceUiManager> manager = GetNode().GetInParents<FaceUiManager>(scene::Search::All)) {
            // Takes the face interface's world rotation first, so that the turn after it is made
            // about the cube's own vertical axis.
            cubeGeo->SetRotation(manager->GetNode().Rotation());
            cubeGeo->SetLocalRotation(cubeGeo->LocalRotation() * Euler(0, kFlipDegrees, 0));
        }
    }
    _slider.lists = std::move(lists);
    // Both callbacks look the handler up at each call, so a handler that has gone means a reading
    // of 0 and a dropped write. A negative index is treated the same way.
    _slider.readValue = [this](int index) {
        Ref<BlendshapeHandler> handler = BlendshapeHandler::Instance();
        return handler && index >= 0 ? handler->GetSliderValue(index, _bodyPart) : 0.f;
    };
    _slider.writeValue = [this](int index, float value) {
        Ref<BlendshapeHandler> handler = BlendshapeHandler::Instance();
        if (handler && index >= 0) handler->ChangeSliderValue(index, value, _bodyPart);
    };
    // Needs the lists and the read callback set above. It only reads, so opening a cube leaves the
    // avatar's shapes as they were.
    _slider.PlaceFromValues();
    _place();
    _updateLabels();
}

void ThreeAxisSliderMoveTowardsHandler::OnCreate() {
    _showTexts();
}

void ThreeAxisSliderMoveTowardsHandler::_showTexts() {
    const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
    const bool shown = shapes && shapes->config.debug;
    for (const Ref<graphics::TextRenderer>& text :
         {cubeTextLabel, xAxisPosText, yAxisPosText, zAxisPosText, xAxisNegText, yAxisNegText, zAxisNegText})
        if (text) text->GetNode().SetActive(shown);
}

void ThreeAxisSliderMoveTowardsHandler::ToggleIsGrabbed(bool toggle) {
    _isGrabbed = toggle;
    // Puts the handle back on the selector, so the next grab starts at distance 0 and the shapes
    // do not jump.
    if (!toggle && selectorHandler && selectorObj) selectorHandler->SetLocalPosition(selectorObj->LocalPosition());
}

void ThreeAxisSliderMoveTowardsHandler::OnUpdate() {
    if (_lineRenderer && selectorObj && selectorHandler)
        _lineRenderer->points = {selectorObj->Position(), selectorHandler->Position()};
    if (_isGrabbed) {
        if (!selectorHandler) return;
        _slider.Follow(selectorHandler->LocalPosition());
        const Vec3 s = _slider.Selector();
        if (selectorObj) selectorObj->SetLocalPosition(s);
        // Doubles the selector's -0.5..0.5 to -1..1, so 0.25 reads as 0.5.
        xAxisValue = 2 * s.x;
        yAxisValue = 2 * s.y;
        zAxisValue = 2 * s.z;
        _updateLabels();
        // Renewed in each grabbed frame, so the timeout counts from the release and a long drag
        // never closes the cube.
        _lastGrabTime = Time::Now();
    } else if (Time::Now() > _lastGrabTime + _autoCloseTimeout) {
        // Makes the closing a single event: no later time exceeds this one, even if the node lives
        // on for some frames.
        _lastGrabTime = std::numeric_limits<double>::max();
        // The face interface's group closes it, and puts its dots back.
        if (const Ref<FaceUiGrp> group = GetNode().GetInParents<FaceUiGrp>(scene::Search::All))
            group->CloseGroup();
        else
            GetNode().Destroy();
    }
}

void ThreeAxisSliderMoveTowardsHandler::_place() {
    if (selectorObj) selectorObj->SetLocalPosition(_slider.Selector());
    if (selectorHandler) selectorHandler->SetLocalPosition(_slider.Handle());
}

void ThreeAxisSliderMoveTowardsHandler::_updateLabels() {
    static constexpr const char* kNames[] = {"X-Pos", "Y-Pos", "Z-Pos", "X-Neg", "Y-Neg", "Z-Neg"};
    const Ref<graphics::TextRenderer> texts[] = {xAxisPosText, yAxisPosText, zAxisPosText,
                                                 xAxisNegText, yAxisNegText, zAxisNegText};
    // The names, the texts and the slider's lists share the order of Direction. The strings are
    // kept even where no text renderer is assigned.
    for (size_t d = 0; d < 6; ++d) {
        const auto& list = _slider.lists[d];
        axisLabels[d] =
            list.empty() ? fmt::format("{} - Value", kNames[d])
                         : fmt::format("{} - {}\n{}", kNames[d], list.front().blendshapeName, _slider.finalValues[d]);
        if (texts[d]) texts[d]->text = axisLabels[d];
    }
    if (cubeTextLabel) cubeTextLabel->text = cubeText;
}

void ThreeAxisSliderMoveTowardsHandler::ListFields(Fields& fields) {
    // Init overwrites both with configured values once it has a cube element and a shape handler.
    ATRIUM_FIELDS(sensitivity, _autoCloseTimeout);
}

}  // namespace atrium::editor
