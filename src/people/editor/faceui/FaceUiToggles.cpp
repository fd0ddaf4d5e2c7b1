/*
 * Runs the eyebrow choice: toggles that report their presses to a radio group, and a slider
 * component that turns the group's choice into blendshape weights. A press goes from the button
 * through `OnToggle` to `SetToggle`, which updates the toggles and announces the index; the slider
 * then writes 100 to the chosen brow and 0 to the rest. In the other direction, the avatar's
 * current weights are read and marked with `ShowToggle`, which announces nothing and so doesn't
 * write back to the avatar.
 */
#include "people/editor/faceui/FaceUiToggles.h"

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "platform/graphics/Renderer.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::editor {

// Toggles.

Ref<interaction::Button> FaceUiToggle::_button() const {
    return Get<interaction::Button>();
}

void FaceUiToggle::OnEnable() {
    if (const Ref<interaction::Button> button = _button()) {
        // Removing first keeps a single subscription; with two, one press would run `OnToggle`
        // twice.
        button->OnPressCallback.Remove(this, &FaceUiToggle::OnToggle);
        button->OnPressCallback.Add(this, &FaceUiToggle::OnToggle);
    }
}

void FaceUiToggle::OnDisable() {
    if (const Ref<interaction::Button> button = _button())
        button->OnPressCallback.Remove(this, &FaceUiToggle::OnToggle);
}

void FaceUiToggle::OnToggle() {
    const Ref<scene::Node> parent = GetNode().Parent();
    // Inside a group the toggle doesn't change itself: the group decides, since the others must go
    // off too. The search starts at the parent, and a toggle without a group simply flips.
    if (const Ref<FaceUiRadioGroup> group =
            parent ? parent->GetInParents<FaceUiRadioGroup>(scene::Search::All) : Ref<FaceUiRadioGroup>()) {
        group->SetToggle(this);
        return;
    }
    if (isSelected)
        Deselect();
    else
        Select();
}

void FaceUiToggle::Select() {
    isSelected = true;
    onToggleOn();
}

void FaceUiToggle::Deselect() {
    isSelected = false;
    onToggleOff();
}

void FaceUiToggle::OnMouseClick() {
    if (const Ref<interaction::Button> button = _button()) button->Press();
}

// Radio groups.

void FaceUiRadioGroup::Init() {
    _toggles = GetNode().GetAllInChildren<FaceUiToggle>(scene::Search::All);
    ChildCount = int(_toggles.size());
    _choose({});
    _applyColors();
}

// Selects one toggle and turns the others off. Choosing the one that is already on turns it off as
// well: with B on among A, B and C, choosing C gives index 2, and choosing C again gives -1. An
// empty `toggle` matches none and clears the choice.
void FaceUiRadioGroup::_choose(const Ref<FaceUiToggle>& toggle) {
    ActiveIndex = -1;
    for (size_t i = 0; i < _toggles.size(); ++i) {
        const Ref<FaceUiToggle>& each = _toggles[i];
        if (!each) continue;
        if (each != toggle || each->isSelected) {
            each->Deselect();
        } else {
            each->Select();
            ActiveIndex = int(i);
        }
    }
}

void FaceUiRadioGroup::SetToggle(Ref<FaceUiToggle> toggle) {
    _choose(toggle);
    OnValueChanged(ActiveIndex);
}

void FaceUiRadioGroup::ShowToggle(Ref<FaceUiToggle> toggle) {
    _choose(toggle);
}

void FaceUiRadioGroup::SetButtonColors(Color, const graphics::PropertyBlock& block) {
    // Kept so that `Init` can colour toggles that are built after the colour was set.
    _currentBlock = block;
    _applyColors();
}

void FaceUiRadioGroup::_applyColors() {
    if (!_currentBlock) return;
    for (const Ref<FaceUiToggle>& toggle : _toggles) {
        if (!toggle) continue;
        const auto renderers = toggle->GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
        // Index 1 is the "Brow" shape in `BuildEyebrowToggle`. A toggle with fewer than two
        // renderers keeps its look.
        if (renderers.size() >= 2) renderers[1]->SetPropertyBlock(*_currentBlock, 0);
    }
}

// The eyebrow choice.

void FaceUiBlendShapeSlider::OnCreate() {
    _radioGroup = Get<FaceUiRadioGroup>();
}

void FaceUiBlendShapeSlider::OnEnable() {
    if (_radioGroup) _radioGroup->OnValueChanged.Add(this, &FaceUiBlendShapeSlider::_onValueChanged);
    // Builds the toggles once. If something was missing, `_indices` is still empty and the next
    // enable tries again.
    if (_indices.empty()) _init();
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance())
        api->OnIdentityCurrent.Add(this, &FaceUiBlendShapeSlider::_onIdentityCurrent);
    // The group clears its choice when it is enabled too; the worn brows are marked once both are.
    CallAfter("mark", 0, {this, &FaceUiBlendShapeSlider::_setCurrentToggle});
}

void FaceUiBlendShapeSlider::OnDisable() {
    if (_radioGroup) _radioGroup->OnValueChanged.Remove(this, &FaceUiBlendShapeSlider::_onValueChanged);
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance())
        api->OnIdentityCurrent.Remove(this, &FaceUiBlendShapeSlider::_onIdentityCurrent);
    // Keeps a pending mark from running after the component is disabled.
    CancelCalls("mark");
}

void FaceUiBlendShapeSlider::_init() {
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    if (!shapes || shapes->eyeBrowBlendShapes.empty() || !togglePrefab) return;
    blendShapes = shapes->eyeBrowBlendShapes;
    _indices.clear();
    Vec3 right = GetNode().Right();
    // A right vector of almost no length can't be normalized; with zero instead, the toggles share
    // one place.
    right = Length(right) > 0.00001f ? Normalized(right) : Vec3(0);
    for (size_t i = 0; i < blendShapes.size(); ++i) {
        // A negative index is stored too, so that `_indices[i]` keeps matching toggle `i`; the
        // code that reads or writes weights skips it.
        _indices.push_back(shapes->GetBlendShapeIndexAvatar(blendShapes[i]));
        scene::Node& toggle = GetNode().AddChild(blendShapes[i]);
        toggle.SetWorldPose({GetNode().Position() - right * spacing * float(i), GetNode().Rotation()});
        togglePrefab(toggle);
    }
    // Comes after the loop because the group collects the toggles that exist at that moment.
    if (_radioGroup) _radioGroup->Init();
}

void FaceUiBlendShapeSlider::_setCurrentToggle() {
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    if (!_radioGroup || !shapes) return;
    Ref<FaceUiToggle> worn;
    const auto& toggles = _radioGroup->Toggles();
    for (size_t i = 0; i < toggles.size() && i < _indices.size(); ++i) {
        if (!toggles[i] || !toggles[i]->GetNode().IsActive() || _indices[i] < 0) continue;
        // A brow counts as worn above half weight: 100 does, exactly 50 doesn't. If several do,
        // the last one wins.
        if (shapes->GetSliderValueFace(_indices[i]) > 50) worn = toggles[i];
    }
    _radioGroup->ShowToggle(worn);
}

void FaceUiBlendShapeSlider::_onValueChanged(int index) {
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    if (!shapes) return;
    for (size_t i = 0; i < _indices.size(); ++i) {
        // An index of -1 matches no toggle, so clearing the choice sets the brows' weights to 0.
        if (_indices[i] >= 0) shapes->ChangeSliderValueFace(_indices[i], int(i) == index ? 100.f : 0.f);
    }
}

void FaceUiBlendShapeSlider::_onIdentityCurrent(const std::string&) {
    _settle = _identityCurrent();
}

Task<> FaceUiBlendShapeSlider::_identityCurrent() {
    // Clears the old mark before the wait. It also matters for the result: `_choose` would turn
    // off a toggle that was still selected, so the worn brow has to start from off.
    if (_radioGroup) _radioGroup->ShowToggle({});
    co_await Seconds(kIdentitySettleSeconds);
    _setCurrentToggle();
}

}  // namespace atrium::editor
