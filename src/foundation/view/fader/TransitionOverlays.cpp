#include "foundation/view/fader/TransitionOverlays.h"

#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/xr/Tracking.h"

namespace atrium::view {

namespace {

constexpr float kImageDelay = 5;

void ShowAll(const std::vector<Ref<scene::Node>>& nodes, bool shown) {
    for (const Ref<scene::Node>& node : nodes) {
        if (node) node->SetActive(shown);
    }
}

}  // namespace

void TransitionOverlays::OnCreate() {
    Instance() = this;
    OculusSceneFader::Instance()->onFadeUpComplete.Add(this, &TransitionOverlays::_show);
    OculusSceneFader::Instance()->onFadeDownStarted.Add(this, &TransitionOverlays::_hide);
    _hide();
}

void TransitionOverlays::_hide() {
    Log::Info("Hide overlays");
    activeOverlays = None;
    graphicsContainer->SetActive(false);
    graphicsContainer->SetParent(GetNode());
    CancelCalls();
    xr::Tracking::Current().OnRecentered.RemoveAll(this);
}

void TransitionOverlays::_show() {
    if (activeOverlays == None) return;
    Log::Info("Show overlays {}", activeOverlays);
    // On the play area, so that they stay before the user when the next scene moves the rig.
    if (Ref<scene::Node> head = CameraManager::CurrentHead()) graphicsContainer->SetParent(head->Parent());
    graphicsContainer->SetActive(true);
    _faceUser();
    _showParts();
    xr::Tracking::Current().OnRecentered.Add(this, &TransitionOverlays::_faceUser);
}

void TransitionOverlays::_showParts() {
    ShowAll(loadingObjects, activeOverlays & Loading);
    ShowAll(downloadObjects, activeOverlays & Download);
    ShowAll(logoObjects, activeOverlays & Logo);
    if (!centerGraphic) return;
    centerGraphic->GetNode().SetActive(activeOverlays & CenterGraphic);
    if (!(activeOverlays & CenterGraphic)) return;
    centerGraphic->OwnMaterial().SetMainTexture(activeOverlays & Lobby       ? primaryImageReturnLobby
                                                : activeOverlays & Workspace ? primaryImageWorkspace
                                                                             : primaryImage);
    if (!secondaryImageSequence.empty()) {
        CallEvery("cycle", kImageDelay, kImageDelay, {this, &TransitionOverlays::_cycleImage});
    }
}

void TransitionOverlays::_cycleImage() {
    Log::Info("Cycle image sequence");
    int choice = Random::Current().Range(0, int(secondaryImageSequence.size()));
    centerGraphic->OwnMaterial().SetMainTexture(secondaryImageSequence[choice]);
}

void TransitionOverlays::_faceUser() {
    if (Ref<scene::Node> head = CameraManager::CurrentHead()) {
        graphicsContainer->SetWorldPose({head->Position(), Euler(0, ToEuler(head->Rotation()).y, 0)});
    }
}

}  // namespace atrium::view
