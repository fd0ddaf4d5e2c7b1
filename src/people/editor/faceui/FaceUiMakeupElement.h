#pragma once

#include <memory>

#include "people/editor/faceui/FaceUiGroups.h"
#include "people/editor/faceui/FaceUiValueParser.h"
#include "people/editor/tools/BaseMakeupPencil.h"
#include "platform/physics/Listeners.h"

namespace atrium::graphics {
class MeshRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::interaction {
class TransformAction;
}

namespace atrium::editor {

class FaceUiManager;
class FaceUiMakeupElement;

/// The make-up regions of the face that a slider paints, with their colour and intensity on the skin.
enum class MakeUpPickerModeEnum { Cheek, CheekBone, InnerCrease, OuterCrease, EyeLid, LowerLid, Conjuctiva, Lipstick };
ATRIUM_ENUM_NAMES(MakeUpPickerModeEnum, Cheek, CheekBone, InnerCrease, OuterCrease, EyeLid, LowerLid, Conjuctiva,
                  Lipstick)

struct MakeUpProperties {
    const char* color;
    const char* intensity;
};
MakeUpProperties PropertiesOf(MakeUpPickerModeEnum mode);

/// The dot's news: a value, the tool's colour, whether a stroke runs.
using FloatEvent = Event<float>;
using ColorEvent = Event<Color>;
using BoolEvent = Event<bool>;

/// The dot of a make-up slider: a tool of its kind that touches it and holds its use button drags it along the
/// 2 cm track, which sets the region's intensity from 0 to 1.
class FaceUiSliderDot : public scene::Component, public physics::ITriggerListener {
public:
    static constexpr float kHalfTrack = 0.01f;

    bool isVertical = false;
    Vec3 screenPoint, offset;
    FloatEvent onValueChanged;
    ColorEvent onPencilTrigger;
    BoolEvent onPencilUsed;
    Event<> onClear;
    bool reverse = false;
    PaintModeEnum paintMode = PaintModeEnum::MakeUp;

    /// Places the dot for a value of 0 to 1.
    void SetValue(float value);
    /// The value that a place on the track stands for: the inverse of `SetValue`.
    float ValueAt(float localX) const;
    /// For the mirrored interface; the dot keeps its place in the world and its value.
    void Reverse(bool state);
    void OnUseStart(BaseMakeupPencil& tool);
    void OnUseEnd(BaseMakeupPencil& tool);
    const Ref<BaseMakeupPencil>& CurrentPencil() const { return _currentPencil; }

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void _release();
    float _mirror() const { return reverse || isVertical ? kHalfTrack : -kHalfTrack; }

    Ref<FaceUiMakeupElement> _slider;
    Ref<BaseMakeupPencil> _currentPencil;
    Vec3 _tempPosition;
};

/// One make-up region's slider on the face: a dot with a folded track. A tool of its kind unfolds it; pressing use
/// paints the region in the tool's colour, and moving along the track sets its intensity. The pad wipes it.
class FaceUiMakeupElement : public scene::Component, public physics::ITriggerListener, public IFaceUiMouseEvents {
public:
    static constexpr float kFoldSeconds = 0.4f, kLabelFadeSeconds = 0.1f;
    static constexpr Vec3 kTrackScale{0.9f, 0.9f, 0.9f};

    Ref<interaction::TransformAction> hoverAction, hideAction, showAction;
    Ref<scene::Node> dot, slider;
    MakeUpPickerModeEnum makeupMode = MakeUpPickerModeEnum::Cheek;
    PaintModeEnum paintMode = PaintModeEnum::MakeUp;
    Ref<graphics::TextRenderer> minText, maxText, label;
    bool hidden = false;
    Ref<physics::Collider> dotCollider, sliderCollider;
    bool _onPencilUsedBool = false, _onPenciInsideCollider = false;

    void Init();
    void Show();
    void Hide();
    void Hover();
    void Exit();
    void ToggleCollider(bool on);
    /// The skin's colour of that property; opaque black where it has none.
    Color GetColor(const std::string& property) const;
    void ColorDot(Color color);
    void Clear();
    void ResetIntensity();
    void DotPressed() {}
    void OnMouseClick() override {}
    const std::string& ColorProperty() const { return _shaderNameColor; }
    const std::string& IntensityProperty() const { return _shaderNameIntensity; }
    FaceUiValueParser* Parser() const { return _parser.get(); }

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _fold(bool instant);
    void _subscribeDot(bool on);
    void _onSliderValueChanged(float value);
    void _onPencilTrigger(Color color);
    void _onPencilUsed(bool used) { _onPencilUsedBool = used; }
    void _onUseDot(bool) {}
    void _onUseEnd(BaseMakeupPencil& tool);
    void _stopHover();
    void _fadeLabel(const Ref<graphics::TextRenderer>& text, float alpha);
    void _wipe();

    Ref<graphics::MeshRenderer> _mesh;
    graphics::PropertyBlock _block;
    std::string _shaderNameColor, _shaderNameIntensity;
    Ref<FaceUiSliderDot> _faceUiSliderDot;
    Ref<FaceUiManager> _faceUiManager;
    std::unique_ptr<FaceUiValueParser> _parser;
    Ref<BaseMakeupPencil> _waitingFor;
};

}  // namespace atrium::editor
