/*
 * Opens and closes the face interface's navigation groups and the shape cube that a dot brings up.
 * A pressed group dot goes to the root group, which opens that group and hides the dots of the
 * others below it. A pressed identity dot first has its group clear the current cube and shrink
 * the root's dots, then builds its own cube and gives it the matching entry of the shared
 * BlendshapeHandler list. The root collects its groups and dots once, in OnCreate, so later
 * additions to the tree are not seen.
 */
#include "people/editor/faceui/FaceUiGroups.h"

#include "people/avatar/Avatar.h"
#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/faceui/FaceUiToggles.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"

namespace atrium::editor {

namespace {

constexpr std::string_view kGroupPrefix = "mod_";

void SetColor(graphics::PropertyBlock& block, Color color) {
    block.SetColor("_Color", color);
    block.SetColor("_BaseColor", color);
}

/// The dot's own renderer, under a node the dot stands for.
Ref<graphics::Renderer> RendererOf(const Ref<scene::Node>& node) {
    return node ? node->GetInChildren<graphics::Renderer>(scene::Search::All) : Ref<graphics::Renderer>();
}

}  // namespace

void FaceUiGrp::OnCreate() {
    if (_dot) _collider = _dot->GetInChildren<physics::Collider>(scene::Search::All);
    // There is no break here: the last ancestor found stays as the root, not the first. A group
    // with none above it is its own root.
    for (const Ref<FaceUiGrp>& above : GetNode().GetAllInParents<FaceUiGrp>(scene::Search::All)) {
        if (above.Get() != this) _rootGroup = above;
    }
    _isRootGroup = !_rootGroup;
    for (const Ref<scene::Node>& child : _childList) {
        if (child) child->SetActive(false);
    }
    if (_closeGroupMesh) _closeGroupMesh->SetActive(false);
    if (!_isRootGroup) return;
    // Only the root gets past this point, so _dots and _childGroups stay empty in the other
    // groups. That is why selection and dot states are handled through Root().
    _dots = GetNode().GetAllInChildren<FaceUiIdentityDot>(scene::Search::All);
    for (const Ref<FaceUiGrp>& group : GetNode().GetAllInChildren<FaceUiGrp>(scene::Search::All)) {
        if (group.Get() != this) _childGroups.push_back(group);
    }
    for (const Ref<FaceUiGrp>& group : _childGroups) group->_closeGroup();
}

void FaceUiGrp::OnEnable() {
    _setButtonColors();
}

void FaceUiGrp::DotPressed() {
    const Ref<FaceUiGrp> root = Root();
    root->_groupSelected(this);
    root->BlendShapeDotSelected({});
    _lastPress = Time::Now();
}

void FaceUiGrp::_groupSelected(const Ref<FaceUiGrp>& selected) {
    // An empty selection closes every group. Otherwise the groups that are not selected only lose
    // their dot and its collider; their content and _open are left as they were.
    for (const Ref<FaceUiGrp>& group : _childGroups) {
        if (!group) continue;
        if (!selected)
            group->_closeGroup();
        else if (group == selected)
            group->_openGroup();
        else
            group->_showDot(false);
    }
}

void FaceUiGrp::_showDot(bool shown) {
    if (_dot) _dot->SetActive(shown);
    if (_collider) _collider->SetEnabled(shown);
}

void FaceUiGrp::_openGroup() {
    _showDot(false);
    _clearCube();
    if (_closeGroupMesh) _closeGroupMesh->SetActive(true);
    for (const Ref<scene::Node>& child : _childList) {
        if (child) child->SetActive(true);
    }
    _open = true;
}

void FaceUiGrp::_closeGroup() {
    // With a cube open, a first close only takes the cube away.
    const bool hadCube = _clearCube();
    // The exception is a group with an active radio group below it, which closes in the same call
    // as its cube. Otherwise the dots go back to Default, and the next call finds no cube and
    // closes the group.
    if (hadCube && !GetNode().GetInChildren<FaceUiRadioGroup>(scene::Search::Active)) {
        BlendShapeDotSelected({});
        return;
    }
    for (const Ref<scene::Node>& child : _childList) {
        if (child) child->SetActive(false);
    }
    _showDot(true);
    if (_closeGroupMesh) _closeGroupMesh->SetActive(false);
    _open = false;
}

void FaceUiGrp::CloseGroup() {
    Root()->_groupSelected({});
}

void FaceUiGrp::BlendShapeDotSelected(Ref<FaceUiIdentityDot> dot) {
    _clearCube();
    const Ref<FaceUiGrp> root = Root();
    if (root.Get() != this) root->_clearCube();
    // With a dot given, all of the root's dots turn Inactive, the pressed one included. Without
    // one they return to full size.
    for (const Ref<FaceUiIdentityDot>& each : root->_dots) {
        if (each)
            each->SetState(dot ? FaceUiIdentityDot::DotStateEnum::Inactive : FaceUiIdentityDot::DotStateEnum::Default);
    }
}

void FaceUiGrp::BlendShapeDotDeselected(Ref<FaceUiIdentityDot>) {
    _clearCube();
    const Ref<FaceUiGrp> root = Root();
    if (root.Get() != this) root->_clearCube();
    for (const Ref<FaceUiIdentityDot>& each : root->_dots) {
        if (each) each->SetState(FaceUiIdentityDot::DotStateEnum::Default);
    }
}

bool FaceUiGrp::_clearCube() {
    if (!cubePosition) return false;
    for (const Ref<ThreeAxisSliderMoveTowardsHandler>& handler :
         cubePosition->GetAllInChildren<ThreeAxisSliderMoveTowardsHandler>(scene::Search::Active)) {
        if (!handler) continue;
        // Gone from the searches at once, and destroyed when the frame ends.
        handler->GetNode().SetActive(false);
        handler->GetNode().Destroy();
        return true;
    }
    return false;
}

void FaceUiGrp::_setButtonColors() {
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    if (!shapes) return;
    const FaceUiSettings& config = shapes->config;
    std::string groupColor = config.colorGroup, buttonColor = config.colorButton;
    // A node named "mod_eyes" looks up the entry "eyes"; a node without the prefix is looked up by
    // its full name.
    const std::string own =
        GetNode().name.starts_with(kGroupPrefix) ? GetNode().name.substr(kGroupPrefix.size()) : GetNode().name;
    for (const FaceUiGroupColors& entry : config.groups) {
        // The first match with a colorGroup ends the search. If its colorButton is empty, the
        // button colour stays the general one.
        if (entry.colorGroup.empty() || entry.navigationDotGroup != own) continue;
        groupColor = entry.colorGroup;
        if (!entry.colorButton.empty()) buttonColor = entry.colorButton;
        break;
    }
    if (const std::optional<Color> color = Color::Parse(groupColor)) {
        if (const Ref<graphics::Renderer> renderer = RendererOf(_dot)) {
            // The renderer's present block is read, changed and set again, so its other properties
            // are kept.
            _groupBlock = renderer->GetPropertyBlock();
            SetColor(_groupBlock, *color);
            renderer->SetPropertyBlock(_groupBlock);
        }
    }
    const std::optional<Color> button = Color::Parse(buttonColor);
    if (!button) return;
    for (const Ref<FaceUiIdentityDot>& dot : GetNode().GetAllInChildren<FaceUiIdentityDot>(scene::Search::All)) {
        const Ref<graphics::Renderer> renderer = RendererOf(dot->GetNode());
        if (!renderer) continue;
        _buttonBlock = renderer->GetPropertyBlock();
        SetColor(_buttonBlock, *button);
        renderer->SetPropertyBlock(_buttonBlock);
    }
    if (const Ref<FaceUiRadioGroup> radio = GetNode().GetInChildren<FaceUiRadioGroup>(scene::Search::All)) {
        graphics::PropertyBlock block;
        SetColor(block, *button);
        radio->SetButtonColors(*button, block);
    }
}

void FaceUiGrp::ListFields(Fields& fields) {
    ATRIUM_FIELDS(_childList, _closeGroupMesh, _dot, cubePosition, _isRootGroup);
}

// Identity dots.

void FaceUiIdentityDot::SetState(DotStateEnum state) {
    // The state starts as Default, so enabling a new dot does nothing here and its scale is left
    // alone.
    if (state == _currentState) return;
    // Read once, before the first change, since each state scales from it and not from the present
    // size. With an original scale of 0.5, Hidden gives 0.2, Inactive 0.005 and Selected 0.55, and
    // Default returns to 0.5.
    if (!_originalScale) _originalScale = GetNode().LocalScale();
    if (!_collider) _collider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    _currentState = state;
    const Vec3 base = *_originalScale;
    const auto apply = [&](float scale, bool collider) {
        GetNode().SetLocalScale(base * scale);
        if (_collider) _collider->SetEnabled(collider);
    };
    switch (state) {
        case DotStateEnum::Hidden:
            apply(0.4f, false);
            CloseGroup();
            break;
        case DotStateEnum::Inactive: apply(0.01f, false); break;
        case DotStateEnum::Default: apply(1, true); break;
        case DotStateEnum::Selected: apply(1.1f, true); break;
        case DotStateEnum::None: break;
    }
}

void FaceUiIdentityDot::OnDisable() {
    // Going to Hidden destroys the cube, and makes the Default set by the next OnEnable a real
    // change that restores scale and collider.
    SetState(DotStateEnum::Hidden);
    _lastPress = 0;
}

void FaceUiIdentityDot::CloseGroup() {
    if (cube) {
        cube->SetActive(false);
        cube->Destroy();
    }
    cube = {};
}

void FaceUiIdentityDot::DotPressed() {
    if (!_grp) _grp = GetNode().GetInParents<FaceUiGrp>(scene::Search::All);
    if (!_grp) return;
    Log::Info("Face dot {} pressed in state {}", blendshapeSetId, int(_currentState));
    if (_currentState == DotStateEnum::Inactive || _currentState == DotStateEnum::Default) {
        // The order matters: selecting clears what is under the group's cubePosition, and would
        // take the new cube away if it came after _spawnCube and both use the same node.
        _grp->BlendShapeDotSelected(this);
        _spawnCube();
        _lastPress = Time::Now();
    } else {
        _grp->BlendShapeDotDeselected(this);
    }
}

void FaceUiIdentityDot::_spawnCube() {
    if (!faceUiSliderPrefab || !cubePosition) return;
    const Ref<avatar::Avatar> avatar = GetNode().GetInParents<avatar::Avatar>(scene::Search::All);
    const bool live = avatar && avatar->IsActiveAndEnabled();
    scene::Node& made = cubePosition->AddChild("FaceUiSlider");
    made.SetWorldPose(GetNode().WorldPose());
    faceUiSliderPrefab(made);
    cube = made;
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    const FaceUiSettings settings = shapes ? shapes->config : FaceUiSettings{};
    const Ref<FaceUiManager> manager = GetNode().GetInParents<FaceUiManager>(scene::Search::All);
    if (live && manager) {
        const scene::Node& ui = manager->GetNode();
        const Vec3 target = ui.Position() + ui.Forward() * settings.cubeDistance - ui.Up() * 0.11f;
        made.LookAt(target);
        // The cube starts at the dot and stops 0.06 short of the target: with the target 0.46 away
        // it moves 0.4 forward, and with it 0.04 away it moves 0.02 back.
        made.SetPosition(made.Position() + made.Forward() * (Distance(GetNode().Position(), target) - 0.06f));
    } else {
        made.SetPosition(made.Position() + made.Forward() * settings.cubePuppetDistance);
    }
    const Ref<ThreeAxisSliderMoveTowardsHandler> handler = made.GetInChildren<ThreeAxisSliderMoveTowardsHandler>();
    if (!handler || !shapes) return;
    const auto& cubes = shapes->blendshapeSliderCubeElementList;
    const auto found = std::ranges::find(cubes, blendshapeSetId, &BlendshapeSliderCubeElement::blendshapeSetId);
    // Init gets the address of the entry in the shared list, or null when no cube has this set id.
    // The address holds only until that vector is changed or rebuilt.
    handler->Init(found == cubes.end() ? nullptr : &*found, GetNode(), live, settings.sensitivity);
}

void FaceUiIdentityDot::ListFields(Fields& fields) {
    ATRIUM_FIELDS(blendshapeSetId, cubePosition, cube);
}

}  // namespace atrium::editor
