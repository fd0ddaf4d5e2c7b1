/*
 * Runs one element of the face interface, such as make-up or a beard: a dot that a tool drags
 * along a track to set a value from 0 to 1. The dot passes the tool's use, colour and position on
 * through events; the element subscribes to them while shown, hands the value to its parser and
 * writes the colour to the skin material. Touching the element or its dot unfolds the track and
 * leaving folds it, but a running stroke goes on until the use button is let go. Init picks the
 * shader names and the parser that Show reads.
 */
#include "people/editor/faceui/FaceUiMakeupElement.h"

#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Tween.h"
#include "world/interaction/actions/TransformAction.h"

namespace atrium::editor {

namespace {

constexpr std::string_view kBeardPrefix = "beard_";

graphics::Material* Skin() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    return shaders && shaders->avatarMaterial ? shaders->avatarMaterial.get() : nullptr;
}

Ref<BaseMakeupPencil> ToolOf(physics::Collider& other) {
    return other.GetNode().GetInParents<BaseMakeupPencil>(scene::Search::All);
}

bool Paints(PaintModeEnum mode) {
    return mode == PaintModeEnum::MakeUp || mode == PaintModeEnum::LipStick;
}

}  // namespace

MakeUpProperties PropertiesOf(MakeUpPickerModeEnum mode) {
    // There is no default case: a value outside the enum falls through to the pair of empty names,
    // for which GetColor gives opaque black.
    switch (mode) {
        case MakeUpPickerModeEnum::Cheek: return {"_ColorMakeUpCheek", "_IntensityMakeUpCheek"};
        case MakeUpPickerModeEnum::CheekBone: return {"_ColorMakeUpCheekBone", "_IntensityMakeUpCheekBone"};
        case MakeUpPickerModeEnum::InnerCrease:
            return {"_ColorMakeUpEyesInnerCrease", "_IntensityMakeUpEyesInnerCrease"};
        case MakeUpPickerModeEnum::OuterCrease:
            return {"_ColorMakeUpEyesOutterCrease", "_IntensityMakeUpEyesOutterCrease"};
        case MakeUpPickerModeEnum::EyeLid: return {"_ColorMakeUpEyesLid", "_IntensityMakeUpEyesLid"};
        case MakeUpPickerModeEnum::LowerLid: return {"_ColorMakeUpEyesLowerLid", "_IntensityMakeUpEyesLowerLid"};
        case MakeUpPickerModeEnum::Conjuctiva:
            return {"_ColorMakeUpEyesConjunctiva", "_IntensityMakeUpEyesConjunctiva"};
        case MakeUpPickerModeEnum::Lipstick: return {"_ColorLipstick", "_IntensityMakeUpLipstick"};
    }
    return {"", ""};
}

// The dot.

void FaceUiSliderDot::OnCreate() {
    _slider = GetNode().GetInParents<FaceUiMakeupElement>(scene::Search::All);
}

void FaceUiSliderDot::SetValue(float value) {
    // Maps 0 to m, 0.5 to the middle and 1 to -m. With m at 0.1, a value of 0.25 puts the dot at
    // 0.05, and ValueAt turns 0.05 back into (0.1 - 0.05) / 0.2 = 0.25. A negative m runs the
    // track the other way. No onValueChanged is fired, so placing the dot from code does not write
    // the value back.
    const float m = _mirror();
    GetNode().SetLocalPosition({m - 2 * m * value, 0, 0});
}

float FaceUiSliderDot::ValueAt(float localX) const {
    const float m = _mirror();
    return Clamp01((m - localX) / (2 * m));
}

void FaceUiSliderDot::Reverse(bool state) {
    // The early return matters because the position is negated below: a second call with the same
    // state would send the dot back to the other side.
    if (isVertical || state == reverse) return;
    reverse = state;
    Vec3 at = GetNode().LocalPosition();
    at.x = -at.x;
    GetNode().SetLocalPosition(at);
}

void FaceUiSliderDot::OnTriggerEnter(physics::Collider& other) {
    const Ref<BaseMakeupPencil> tool = ToolOf(other);
    if (!tool) return;
    if (tool->paintMode == paintMode) {
        // Lets go of the tool held so far, even if it is the same one coming in again, so that
        // handlers are not added twice and one tool at a time moves the dot.
        if (_currentPencil) _release();
        _currentPencil = tool;
        tool->onUseStart.Add(this, &FaceUiSliderDot::OnUseStart);
        tool->onUseEnd.Add(this, &FaceUiSliderDot::OnUseEnd);
        if (_slider) _slider->Hover();
    }
    if (tool->paintMode == PaintModeEnum::DeMakeUp && Paints(paintMode)) onClear();
    tool->Haptics();
}

void FaceUiSliderDot::OnTriggerExit(physics::Collider& other) {
    const Ref<BaseMakeupPencil> tool = ToolOf(other);
    if (!tool || tool->paintMode != paintMode) return;
    // From here the tool cannot start a new stroke outside the dot. For a running stroke onUseEnd
    // stays subscribed, and OnUpdate keeps following the tool.
    tool->onUseStart.Remove(this, &FaceUiSliderDot::OnUseStart);
    // A stroke that leaves the dot goes on until the use button is let go.
    if (tool == _currentPencil) {
        if (!tool->isUsed) OnUseEnd(*tool);
        return;
    }
    tool->onUseEnd.Remove(this, &FaceUiSliderDot::OnUseEnd);
    if (_slider) _slider->Exit();
}

void FaceUiSliderDot::OnUseStart(BaseMakeupPencil& tool) {
    onPencilUsed(true);
    onPencilTrigger(tool.currentColor);
}

void FaceUiSliderDot::OnUseEnd(BaseMakeupPencil& tool) {
    onPencilUsed(false);
    // Both handlers go at the end of a stroke, even inside the dot, so the tool has to enter again
    // before it can start another.
    tool.onUseStart.Remove(this, &FaceUiSliderDot::OnUseStart);
    tool.onUseEnd.Remove(this, &FaceUiSliderDot::OnUseEnd);
    _currentPencil = {};
    if (_slider) _slider->Exit();
}

void FaceUiSliderDot::OnUpdate() {
    if (!_currentPencil || !_currentPencil->isUsed) return;
    // Moving the node to the tip in world space lets its local x say where the tip lies along the
    // track. Clamping that and zeroing y and z puts the dot back on the track.
    GetNode().SetPosition(_currentPencil->TipPosition());
    _tempPosition.x = std::clamp(GetNode().LocalPosition().x, -kHalfTrack, kHalfTrack);
    GetNode().SetLocalPosition({_tempPosition.x, 0, 0});
    onValueChanged(ValueAt(_tempPosition.x));
}

void FaceUiSliderDot::_release() {
    if (!_currentPencil) return;
    _currentPencil->onUseStart.Remove(this, &FaceUiSliderDot::OnUseStart);
    _currentPencil->onUseEnd.Remove(this, &FaceUiSliderDot::OnUseEnd);
    _currentPencil = {};
}

void FaceUiSliderDot::OnDisable() {
    _release();
}

// The element.

void FaceUiMakeupElement::OnCreate() {
    _faceUiManager = GetNode().GetInParents<FaceUiManager>(scene::Search::All);
    if (dot) {
        _faceUiSliderDot = dot->Get<FaceUiSliderDot>();
        _mesh = dot->GetInChildren<graphics::MeshRenderer>(scene::Search::All);
    }
    if (_faceUiSliderDot) {
        // The dot takes up only tools of this mode, so the element's paintMode has to be set
        // before OnCreate; Init does not copy it again.
        _faceUiSliderDot->paintMode = paintMode;
        _faceUiSliderDot->onPencilUsed.Add(this, &FaceUiMakeupElement::_onUseDot);
        _faceUiSliderDot->onPencilUsed.Add(this, &FaceUiMakeupElement::_onPencilUsed);
    }
    _fold(true);
    ToggleCollider(true);
}

void FaceUiMakeupElement::Init() {
    // Modes other than make-up, lipstick and beard end up without a parser; a slider value then
    // changes only the labels here.
    _parser.reset();
    if (Paints(paintMode)) {
        const MakeUpProperties properties = PropertiesOf(makeupMode);
        _shaderNameColor = properties.color;
        _shaderNameIntensity = properties.intensity;
        _parser = std::make_unique<FaceUiMakeUpParser>(_shaderNameColor, _shaderNameIntensity);
    } else if (paintMode == PaintModeEnum::Beard) {
        // "beard_BeardGoat" drives "_BeardGoat" on the skin and the 3D beard's part of that name.
        std::string name = GetNode().name;
        if (name.starts_with(kBeardPrefix)) name = "_" + name.substr(kBeardPrefix.size());
        _shaderNameColor = _shaderNameIntensity = name;
        _parser = std::make_unique<FaceUiBeardParser>(name, name);
    }
    _fold(true);
    ToggleCollider(true);
}

void FaceUiMakeupElement::OnEnable() {
    Show();
}

void FaceUiMakeupElement::OnDisable() {
    _stopHover();
}

void FaceUiMakeupElement::_fold(bool instant) {
    if (!slider || !dot) return;
    const Vec3 at = dot->LocalPosition(), scale{0, kTrackScale.y, kTrackScale.z};
    // A running unfold has to stop first, or it would keep pulling the track open.
    scene::KillTweens(*slider);
    if (instant) {
        slider->SetLocalPosition(at);
        slider->SetLocalScale(scale);
        return;
    }
    scene::TweenLocalPosition(*slider, at, kFoldSeconds);
    scene::TweenScale(*slider, scale, kFoldSeconds);
}

void FaceUiMakeupElement::ToggleCollider(bool on) {
    if (dotCollider) dotCollider->SetEnabled(on);
    if (sliderCollider) sliderCollider->SetEnabled(on);
}

void FaceUiMakeupElement::Show() {
    if (!hidden || !GetNode().IsActive()) return;
    hidden = false;
    _fold(true);
    if (showAction) showAction->DoTransform(true);
    ToggleCollider(true);
    _subscribeDot(true);
    // Both steps rest on Init: before it there is no shader name, so the dot turns black, and no
    // parser, so the dot keeps its place.
    if (Paints(paintMode)) ColorDot(GetColor(_shaderNameColor));
    if (_parser && _faceUiSliderDot && (Paints(paintMode) || paintMode == PaintModeEnum::Beard))
        _faceUiSliderDot->SetValue(_parser->GetValue());
}

void FaceUiMakeupElement::Hide() {
    if (hidden) return;
    hidden = true;
    if (hideAction) hideAction->DoTransform(true);
    ToggleCollider(false);
    _subscribeDot(false);
}

void FaceUiMakeupElement::_subscribeDot(bool on) {
    if (!_faceUiSliderDot) return;
    FaceUiSliderDot& target = *_faceUiSliderDot;
    // Removed before being added, so repeated calls with true do not register a handler twice.
    target.onValueChanged.Remove(this, &FaceUiMakeupElement::_onSliderValueChanged);
    target.onPencilTrigger.Remove(this, &FaceUiMakeupElement::_onPencilTrigger);
    target.onClear.Remove(this, &FaceUiMakeupElement::Clear);
    if (!on) return;
    target.onValueChanged.Add(this, &FaceUiMakeupElement::_onSliderValueChanged);
    target.onPencilTrigger.Add(this, &FaceUiMakeupElement::_onPencilTrigger);
    target.onClear.Add(this, &FaceUiMakeupElement::Clear);
}

void FaceUiMakeupElement::Hover() {
    if (hoverAction) hoverAction->DoTransform(true);
    if (slider) {
        // Both the dot's trigger and the element's own call this, so it can run twice for one
        // touch; killing the tweens lets the later call start over from where the track is.
        scene::KillTweens(*slider);
        scene::TweenLocalPosition(*slider, {}, kFoldSeconds);
        scene::TweenScale(*slider, kTrackScale, kFoldSeconds);
    }
    if (_faceUiManager) _faceUiManager->ShowOnlyOne(*this, true);
}

void FaceUiMakeupElement::Exit() {
    if (showAction) showAction->DoTransform(true);
    _fold(false);
    if (_faceUiManager) _faceUiManager->ShowOnlyOne(*this, false);
}

Color FaceUiMakeupElement::GetColor(const std::string& property) const {
    const graphics::Material* skin = Skin();
    if (!skin || property.empty() || !skin->HasProperty(property)) return {0, 0, 0, 1};
    return skin->GetColor(property);
}

void FaceUiMakeupElement::ColorDot(Color color) {
    _block.SetColor("_Color", color);
    _block.SetColor("_BaseColor", color);
    if (_mesh) _mesh->SetPropertyBlock(_block);
}

void FaceUiMakeupElement::_onSliderValueChanged(float value) {
    if (_parser) _parser->SetValue(value);
    // The track's ends name what the dot has reached.
    if (value > 0.9f) {
        _fadeLabel(maxText, 1);
    } else if (value < 0.1f) {
        _fadeLabel(minText, 1);
    } else {
        // Between the ends both labels go out: 0.95 shows maxText, 0.05 shows minText, and 0.5, or
        // exactly 0.1 or 0.9, hides both.
        _fadeLabel(minText, 0);
        _fadeLabel(maxText, 0);
    }
}

void FaceUiMakeupElement::_fadeLabel(const Ref<graphics::TextRenderer>& text, float alpha) {
    if (!text) return;
    scene::KillTweens(*text);
    Color to = text->color;
    to.a = alpha;
    scene::Tween(text, &graphics::TextRenderer::color, to, alpha > 0 ? kLabelFadeSeconds : 0);
}

void FaceUiMakeupElement::_onPencilTrigger(Color color) {
    if (!Paints(paintMode)) return;
    // The tool's own alpha is dropped, so the colour is written opaque; the slider's value goes
    // separately, through the parser.
    const Color painted{color.r, color.g, color.b, 1};
    if (graphics::Material* skin = Skin()) skin->SetColor(_shaderNameColor, painted);
    ColorDot(painted);
}

void FaceUiMakeupElement::ResetIntensity() {
    // The dot's SetValue fires no event, so the parser has to be set here as well.
    if (_parser) _parser->SetValue(0);
    if (_faceUiSliderDot) _faceUiSliderDot->SetValue(0);
}

void FaceUiMakeupElement::Clear() {
    ResetIntensity();
    if (graphics::Material* skin = Skin(); skin && !_shaderNameColor.empty() && Paints(paintMode))
        skin->SetColor(_shaderNameColor, {0, 0, 0, 0});
}

void FaceUiMakeupElement::_wipe() {
    // Init makes no parser or shader name for nail paint, so only the dot goes back to 0.
    if (paintMode == PaintModeEnum::NailPaint) {
        if (_faceUiSliderDot) _faceUiSliderDot->SetValue(0);
        return;
    }
    Clear();
}

void FaceUiMakeupElement::OnTriggerEnter(physics::Collider& other) {
    const Ref<BaseMakeupPencil> tool = ToolOf(other);
    if (!tool) return;
    if (tool->paintMode == paintMode) {
        if (hoverAction) hoverAction->DoTransform(true);
        _onPenciInsideCollider = true;
        Hover();
    } else if (tool->paintMode == PaintModeEnum::DeMakeUp &&
               (Paints(paintMode) || paintMode == PaintModeEnum::NailPaint)) {
        // Nail paint is wiped from here only; the dot's own trigger fires onClear for make-up and
        // lipstick alone.
        _wipe();
    }
}

void FaceUiMakeupElement::OnTriggerExit(physics::Collider& other) {
    const Ref<BaseMakeupPencil> tool = ToolOf(other);
    if (!tool || tool->paintMode != paintMode) return;
    if (!tool->isUsed) {
        _stopHover();
        return;
    }
    // The stroke ends where the use button is let go.
    if (_waitingFor) _waitingFor->onUseEnd.Remove(this, &FaceUiMakeupElement::_onUseEnd);
    _waitingFor = tool;
    tool->onUseEnd.Add(this, &FaceUiMakeupElement::_onUseEnd);
}

void FaceUiMakeupElement::_onUseEnd(BaseMakeupPencil& tool) {
    tool.onUseEnd.Remove(this, &FaceUiMakeupElement::_onUseEnd);
    _waitingFor = {};
    _stopHover();
}

void FaceUiMakeupElement::_stopHover() {
    // The flag lets this run once per visit, so OnDisable or a late onUseEnd does not fold the
    // track or call the manager when no tool is counted as inside.
    if (!_onPenciInsideCollider) return;
    if (hoverAction) hoverAction->DoTransform(false);
    _onPenciInsideCollider = false;
    Exit();
}

void FaceUiMakeupElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(hoverAction, hideAction, showAction, dot, slider, makeupMode, paintMode, minText, maxText, label,
                  hidden, dotCollider, sliderCollider);
}

}  // namespace atrium::editor
