#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"

#include <fmt/format.h>

#include "people/editor/faceui/FaceUiGroups.h"

namespace atrium::editor {

void ThreeAxisSliderMoveTowardsHandler::Init(std::array<std::vector<SliderShapeValue>, 6> lists, BodyPartEnum bodyPart,
                                             std::string title, float newSensitivity) {
    Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
    if (!shapes) return;
    _bodyPart = bodyPart;
    if (cubeGeo) cubeGeo->SetLocalScale(Vec3(shapes->config.cubeScale));
    _autoCloseTimeout = shapes->config.cubeAutoCloseTime;
    _slider.SetSensitivity(newSensitivity);
    sensitivity = _slider.Sensitivity();
    _lastGrabTime = Time::Now();
    cubeText = std::move(title);
    for (auto& list : lists)
        for (SliderShapeValue& e : list) e.blendshapeIndex = shapes->GetBlendShapeIndex(e.blendshapeName, bodyPart);
    _slider.lists = std::move(lists);
    _slider.readValue = [this](int index) {
        Ref<BlendshapeHandler> handler = BlendshapeHandler::Instance();
        return handler && index >= 0 ? handler->GetSliderValue(index, _bodyPart) : 0.f;
    };
    _slider.writeValue = [this](int index, float value) {
        Ref<BlendshapeHandler> handler = BlendshapeHandler::Instance();
        if (handler && index >= 0) handler->ChangeSliderValue(index, value, _bodyPart);
    };
    _slider.PlaceFromValues();
    _place();
    _updateLabels();
}

void ThreeAxisSliderMoveTowardsHandler::ToggleIsGrabbed(bool toggle) {
    _isGrabbed = toggle;
    if (!toggle && selectorHandler && selectorObj) selectorHandler->SetLocalPosition(selectorObj->LocalPosition());
}

void ThreeAxisSliderMoveTowardsHandler::OnUpdate() {
    if (_isGrabbed) {
        if (!selectorHandler) return;
        _slider.Follow(selectorHandler->LocalPosition());
        const Vec3 s = _slider.Selector();
        if (selectorObj) selectorObj->SetLocalPosition(s);
        xAxisValue = 2 * s.x;
        yAxisValue = 2 * s.y;
        zAxisValue = 2 * s.z;
        _updateLabels();
        _lastGrabTime = Time::Now();
    } else if (Time::Now() > _lastGrabTime + _autoCloseTimeout) {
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
    for (size_t d = 0; d < 6; ++d) {
        const auto& list = _slider.lists[d];
        axisLabels[d] =
            list.empty() ? fmt::format("{} - Value", kNames[d])
                         : fmt::format("{} - {}\n{}", kNames[d], list.front().blendshapeName, _slider.finalValues[d]);
    }
}

void ThreeAxisSliderMoveTowardsHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(sensitivity, _autoCloseTimeout);
}

}  // namespace atrium::editor
