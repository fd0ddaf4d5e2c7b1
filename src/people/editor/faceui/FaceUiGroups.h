#pragma once

#include <functional>

#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Component.h"

namespace atrium::physics {
class Collider;
}

namespace atrium::editor {

class FaceUiIdentityDot;

/// What the mouse would click on the desktop.
class IFaceUiMouseEvents {
public:
    virtual ~IFaceUiMouseEvents() = default;
    virtual void OnMouseClick() = 0;
};

class FaceUiGrp;
class FaceUiMakeupElement;

/// The desktop mouse's hook into the face interface: what it is over, and what a click would reach. Nothing
/// points it yet; a mouse path would call `OnMouseClick` of its target.
class FaceUiMouseRaycast : public scene::Component {
public:
    Ref<FaceUiGrp> _currentFaceUiGrp;
    Ref<FaceUiIdentityDot> _currentFaceUiIdentityDot;
    Ref<FaceUiMakeupElement> _currentMakeupElement;
    IFaceUiMouseEvents* _eventTarget = nullptr;
};

/// A navigation group of the face interface: its dot opens it, and the other groups step aside meanwhile. The
/// topmost group is the root, which knows every group and identity dot below it.
class FaceUiGrp : public scene::Component, public IFaceUiMouseEvents {
public:
    /// The group's content, hidden while it is closed.
    std::vector<Ref<scene::Node>> _childList;
    /// Shown while the group is open; pressing it closes.
    Ref<scene::Node> _closeGroupMesh;
    Ref<scene::Node> _dot;
    Ref<scene::Node> cubePosition;
    bool _isRootGroup = false;
    double _lastPress = 0;

    void DotPressed();
    /// Closes every group of the root.
    void CloseGroup();
    void BlendShapeDotSelected(Ref<FaceUiIdentityDot> dot);
    void BlendShapeDotDeselected(Ref<FaceUiIdentityDot> dot);
    void OnMouseClick() override { DotPressed(); }
    bool IsOpen() const { return _open; }
    Ref<FaceUiGrp> Root() const { return _rootGroup ? _rootGroup : Ref<FaceUiGrp>(const_cast<FaceUiGrp*>(this)); }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { _lastPress = 0; }

    void _groupSelected(const Ref<FaceUiGrp>& selected);
    void _openGroup();
    void _closeGroup();
    void _showDot(bool shown);
    bool _clearCube();
    void _setButtonColors();

    std::vector<Ref<FaceUiGrp>> _childGroups;
    std::vector<Ref<FaceUiIdentityDot>> _dots;
    Ref<FaceUiGrp> _rootGroup;
    Ref<physics::Collider> _collider;
    graphics::PropertyBlock _groupBlock, _buttonBlock;
    bool _open = false;
};

/// A dot of the face interface that opens the shape cube of one set of blend shapes.
class FaceUiIdentityDot : public scene::Component, public IFaceUiMouseEvents {
public:
    enum class DotStateEnum { None, Hidden, Inactive, Default, Selected };

    int blendshapeSetId = 0;
    Ref<scene::Node> cubePosition;
    /// Builds the cube on the node it is given.
    std::function<void(scene::Node&)> faceUiSliderPrefab;
    Ref<scene::Node> cube;
    double _lastPress = 0;

    void SetState(DotStateEnum state);
    DotStateEnum State() const { return _currentState; }
    void DotPressed();
    /// Destroys its cube.
    void CloseGroup();
    void OnMouseClick() override { DotPressed(); }

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override { SetState(DotStateEnum::Default); }
    void OnDisable() override;
    void _spawnCube();

    Ref<FaceUiGrp> _grp;
    DotStateEnum _currentState = DotStateEnum::Default;
    Ref<physics::Collider> _collider;
    std::optional<Vec3> _originalScale;
};

}  // namespace atrium::editor
