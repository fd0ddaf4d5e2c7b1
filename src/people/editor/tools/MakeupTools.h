#pragma once

#include "people/editor/tools/BaseMakeupPencil.h"

namespace atrium::physics {
class Collider;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::editor {

class MakeupPencil : public BaseMakeupPencil {
protected:
    void OnDisable() override;
    void OnInteractableObjectGrabbed(const toolkit::Interaction& event) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event) override;
};

/// Takes its colour from the good it comes with, and is used while the button is held.
class MakeUpLipstick : public BaseMakeupPencil {
protected:
    void OnStart() override;
    void OnInteractableObjectGrabbed(const toolkit::Interaction& event) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event) override;
};

class BeardRazorPencil : public BaseMakeupPencil {
protected:
    void OnDisable() override;
    void OnInteractableObjectGrabbed(const toolkit::Interaction& event) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event) override;
};

class DeMakeupPad : public BaseMakeupPencil {
protected:
    void OnDisable() override;
    void OnInteractableObjectGrabbed(const toolkit::Interaction& event) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event) override;
};

/// Its four colours go on the hair and the beard when it touches the mirror avatar's head.
class HairBottle : public BaseMakeupPencil {
public:
    Color _colorHairMain, _colorHairDetail, _colorTopFine, _colorHairDepth;

    void ListFields(Fields& fields) override;

protected:
    void OnInteractableObjectGrabbed(const toolkit::Interaction& event) override;
    void OnInteractableObjectUngrabbed(const toolkit::Interaction& event) override;
};

class NailPen : public BaseMakeupPencil {};

/// The nail pen's tip: it touches only while the pen is held. The nail colour comes from the pen's good.
class NailPenTip : public scene::Component {
public:
    Color CurrentColor() const { return currentColor; }
    void SetCurrentColor(Color color) {
        currentColor = color;
        ColorTip();
    }

    Color currentColor = kWhite;
    /// Needs two material slots; slot 1 is tinted.
    Ref<graphics::MeshRenderer> pencilTipMesh, pencilBodyMesh;

    void ColorTip();
    void Haptics();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _grabbed(const toolkit::Interaction& event);
    void _ungrabbed(const toolkit::Interaction& event);

    Ref<toolkit::Interactable> _interactableObject;
    Ref<physics::Collider> _collider;
    bool _ownTip = false;
};

}  // namespace atrium::editor
