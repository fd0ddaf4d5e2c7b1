#pragma once

#include <any>

#include "people/editor/tools/BaseMakeupPencil.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class FaceUiMakeupElement;

/// The 3D interface around the mirror avatar's face: the shape groups with their dots, the beard group and the
/// make-up sliders. Picking up a tool or pressing the face toggle shows the part it needs; the interface turns to
/// the side where the user works.
class FaceUiManager : public scene::Component, public IFaceUiSide {
public:
    Ref<scene::Node> identityGrp, styleGrp, beardGrp;
    Ref<scene::Node> modEyesSection, modHeadSection, modNoseSection, modHairSection, modMouthSection, modBodySection;
    Ref<FaceUiMakeupElement> makeupCheekLowerSection, makeupCheekUpperSection, makeupEyelinerSection,
        makeupEyeinsideSection, makeupEyelidSection, makeupEyeoutsideSection, makeupEyepouchSection,
        makeupLipstickSection;

    void ToggleFaceUi(bool toggle, const std::string& category);
    /// "Face", "Makeup" or "Beard"; anything else shows nothing.
    void ActivateFaceUi(const std::string& category);
    void DeactivateFaceUi();
    void InitElements();
    /// Left: the interface as built; right: mirrored, its labels turned to stay readable.
    void FlipFaceUi(bool leftSide) override;
    scene::Node& FaceUiNode() override { return GetNode(); }
    /// Hides the other elements of the same paint mode, or shows them again.
    void ShowOnlyOne(const FaceUiMakeupElement& theOne, bool toggle);
    const std::vector<Ref<FaceUiMakeupElement>>& Elements() const { return _faceUiMakeupElementsList; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onSignal(const std::string& key, const std::any& payload);
    std::vector<Ref<scene::Node>> _modSections() const;
    std::vector<Ref<FaceUiMakeupElement>> _pencilSections() const;

    std::vector<Ref<FaceUiMakeupElement>> _faceUiMakeupElementsList;
};

}  // namespace atrium::editor
