/*
 * Shows and hides the parts of the face interface in answer to tool and toggle signals. A signal
 * first clears whatever was shown, then turns on the part that its key stands for, so parts from
 * two tools don't stay up together. The sliders are gathered once at the start into a list that
 * hiding, mirroring and the solo view then walk. The section slots are filled from outside and may
 * be empty, so they are checked before use.
 */
#include "people/editor/faceui/FaceUiManager.h"

#include "foundation/core/signals/Signals.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/faceui/FaceUiMakeupElement.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::editor {

namespace {

// One list serves both subscribing and unsubscribing, so a key added here is also removed on
// disable. The nail polish and hair bottle keys have no branch in `_onSignal`: their signal just
// clears the interface.
constexpr std::string_view kKeys[] = {signal::kLipStickHold,      signal::kNailpolishHold,    signal::kMakeupPencilHold,
                                      signal::kHairBottleHold,    signal::kBlendshapesToggle, signal::kBeardRazorToggle,
                                      signal::kDeMakeupPencilHold};

void Show(const Ref<FaceUiMakeupElement>& element, bool shown) {
    if (!element) return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

}  // namespace

void FaceUiManager::OnStart() {
    // The list has to be filled before the call below, which hides the sliders by walking it.
    InitElements();
    DeactivateFaceUi();
}

void FaceUiManager::OnEnable() {
    for (std::string_view key : kKeys) core::Signals::Add(key, {this, &FaceUiManager::_onSignal});
}

void FaceUiManager::OnDisable() {
    for (std::string_view key : kKeys) core::Signals::Remove(key, {this, &FaceUiManager::_onSignal});
}

void FaceUiManager::InitElements() {
    _faceUiMakeupElementsList = GetNode().GetAllInChildren<FaceUiMakeupElement>(scene::Search::All);
    for (const Ref<FaceUiMakeupElement>& element : _faceUiMakeupElementsList) element->Init();
}

std::vector<Ref<scene::Node>> FaceUiManager::_modSections() const {
    return {modEyesSection, modHeadSection, modNoseSection, modHairSection, modMouthSection, modBodySection};
}

// The lipstick slider is left out because it answers to its own signal; the make-up remover shows
// it next to these.
std::vector<Ref<FaceUiMakeupElement>> FaceUiManager::_pencilSections() const {
    return {makeupCheekLowerSection, makeupCheekUpperSection, makeupEyelinerSection, makeupEyeinsideSection,
            makeupEyelidSection,     makeupEyeoutsideSection, makeupEyepouchSection};
}

void FaceUiManager::_onSignal(const std::string& key, const std::any& payload) {
    // The pointer form of `any_cast` gives null for a payload that isn't a bool, so such a signal
    // counts as "off" instead of throwing.
    const bool* value = std::any_cast<bool>(&payload);
    const bool on = value && *value;
    DeactivateFaceUi();
    if (key == signal::kLipStickHold) {
        Show(makeupLipstickSection, on);
    } else if (key == signal::kMakeupPencilHold) {
        for (const Ref<FaceUiMakeupElement>& element : _pencilSections()) Show(element, on);
    } else if (key == signal::kDeMakeupPencilHold) {
        Show(makeupLipstickSection, on);
        for (const Ref<FaceUiMakeupElement>& element : _pencilSections()) Show(element, on);
    } else if (key == signal::kBlendshapesToggle) {
        if (on) ActivateFaceUi("Face");
    } else if (key == signal::kBeardRazorToggle) {
        if (on) ActivateFaceUi("Beard");
    }
}

void FaceUiManager::ToggleFaceUi(bool toggle, const std::string& category) {
    if (toggle)
        ActivateFaceUi(category);
    else
        DeactivateFaceUi();
}

void FaceUiManager::DeactivateFaceUi() {
    if (identityGrp) identityGrp->SetActive(false);
    if (beardGrp) beardGrp->SetActive(false);
    for (const Ref<scene::Node>& section : _modSections()) {
        if (section) section->SetActive(false);
    }
    for (const Ref<FaceUiMakeupElement>& element : _faceUiMakeupElementsList) {
        if (element) element->Hide();
    }
}

void FaceUiManager::ActivateFaceUi(const std::string& category) {
    // Starting from a cleared interface makes the categories exclusive, and leaves an unknown
    // category showing nothing.
    DeactivateFaceUi();
    if (category == "Face") {
        if (identityGrp) identityGrp->SetActive(true);
        // Undoes an earlier mirroring, so the shape groups open in the layout as built.
        FlipFaceUi(true);
        for (const Ref<scene::Node>& section : _modSections()) {
            if (section) section->SetActive(true);
        }
    } else if (category == "Makeup") {
        for (const Ref<FaceUiMakeupElement>& element : _faceUiMakeupElementsList) {
            if (element) element->Show();
        }
    } else if (category == "Beard") {
        if (beardGrp) beardGrp->SetActive(true);
    }
}

void FaceUiManager::FlipFaceUi(bool leftSide) {
    // Mirrors through the first child, not this node, so whatever is to be mirrored must hang
    // under that child; `AddFaceInterface` adds its "Root" first for this.
    if (!GetNode().Children().empty() && GetNode().Children().front())
        GetNode().Children().front()->SetLocalScale({leftSide ? 1.f : -1.f, 1, 1});
    for (const Ref<FaceUiSliderDot>& dot : GetNode().GetAllInChildren<FaceUiSliderDot>(scene::Search::All))
        dot->Reverse(leftSide);
    for (const Ref<FaceUiMakeupElement>& element : _faceUiMakeupElementsList) {
        if (element && element->label) element->label->GetNode().SetLocalRotation(Euler(0, leftSide ? 180.f : 0.f, 0));
    }
}

void FaceUiManager::ShowOnlyOne(const FaceUiMakeupElement& theOne, bool toggle) {
    for (const Ref<FaceUiMakeupElement>& element : _faceUiMakeupElementsList) {
        // With the cheek slider as `theOne` and `toggle` true, the other six `MakeUp` sliders
        // hide, while the lipstick and beard ones keep their state because their paint mode
        // differs.
        if (!element || element.Get() == &theOne || element->paintMode != theOne.paintMode) continue;
        Show(element, !toggle);
    }
}

void FaceUiManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(identityGrp, styleGrp, beardGrp, modEyesSection, modHeadSection, modNoseSection, modHairSection,
                  modMouthSection, modBodySection, makeupCheekLowerSection, makeupCheekUpperSection,
                  makeupEyelinerSection, makeupEyeinsideSection, makeupEyelidSection, makeupEyeoutsideSection,
                  makeupEyepouchSection, makeupLipstickSection);
}

}  // namespace atrium::editor
