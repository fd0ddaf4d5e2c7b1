#pragma once

#include "platform/base/Color.h"
#include "platform/base/EnumNames.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/toolkit/rig/Controller.h"

namespace atrium::physics {
class Collider;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::editor {

/// The kind of a make-up tool, and of the face interface's element that it works on.
enum class PaintModeEnum { MakeUp = 0, LipStick = 1, Beard = 2, NailPaint = 3, FaceShape = 4, DeMakeUp = 11 };
ATRIUM_ENUM_NAMES(PaintModeEnum, MakeUp, LipStick, Beard, NailPaint, FaceShape, DeMakeUp)

/// A face interface that shows its controls on the side where a tool is.
class IFaceUiSide {
public:
    virtual ~IFaceUiSide() = default;
    virtual void FlipFaceUi(bool leftSide) = 0;
    /// Its space, in which the tool's x tells the side.
    virtual scene::Node& FaceUiNode() = 0;
};

/// What every hand-held make-up tool of the editor has: its colour, where its tip is, whether it is held and in use.
/// The tools themselves change no shader value; what they touch does. It tells the editor that it is held, and turns
/// the face interfaces to its side.
class BaseMakeupPencil : public scene::Component {
public:
    enum class Hand { None, Left, Right };

    Color currentColor{0, 0, 0, 1};
    /// From the tool's origin to its tip, along its up axis.
    float pencilTipOffset = 0.07f;
    Ref<scene::Node> pencilMeshParent;
    PaintModeEnum paintMode = PaintModeEnum::MakeUp;
    bool isGrabbed = false, isUsed = false;
    /// Which hand holds it; None while it lies on the table.
    Hand holdingHand = Hand::None;
    /// Physical while the tool lies on the table.
    std::vector<Ref<physics::Collider>> _physicCollider;
    /// The tool in the space of the last face interface it looked at.
    Vec2 _relativePoint;
    /// Found at the last grab.
    std::vector<Ref<IFaceUiSide>> _uiManagers;

    /// When the use button is pressed and released.
    Event<BaseMakeupPencil&> onUseStart, onUseEnd;

    static constexpr float kPollSeconds = 0.1f;

    Color CurrentColor() const { return currentColor; }
    /// Recolours the tip too.
    void SetCurrentColor(Color color);
    /// The tip's world position.
    Vec3 TipPosition() const;
    void UseStarted();
    void UseEnded();
    /// One short pulse on the controller that holds it.
    void Haptics() const;
    /// Shows `currentColor` on the last material slot of every renderer under the meshes.
    virtual void ColorTip();
    void ToggleColliders(bool isOn);
    /// Turns the face interfaces to the tool's side, unless it is in use.
    void _toggleFaceUi();
    /// The hand that holds it; none when it lies.
    Ref<scene::Node> GrabbingHand() const;

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnInteractableObjectGrabbed(const toolkit::Interaction& event);
    virtual void OnInteractableObjectUngrabbed(const toolkit::Interaction& event);
    void InteractableObjectOnInteractableObjectUsed(const toolkit::Interaction& event);
    void InteractableObjectOnInteractableObjectUnused(const toolkit::Interaction& event);

    void _startPolling();
    void _stopPolling();
    /// After the base handling: the editor's event, then the bus key, then the polling.
    void _announce(bool held, void (*toggle)(bool), std::string_view key, bool polls);

    Ref<toolkit::Interactable> _interactableObject;
    Pose _startPose;
    std::vector<Ref<graphics::Renderer>> _rendererArray;
};

/// One pulse of amplitude 1 for 0.03 s on the hand that grabs the interactable above a node.
void PulseHoldingHand(const scene::Node& node);

}  // namespace atrium::editor
