/*
 * Shows graphics while a scene fader covers the view, and puts them away again before the view
 * clears. The fader's two events drive it: the end of a fade up calls `_show`, the start of a fade
 * down calls `_hide`. What appears is decided by the bits in `activeOverlays`, which have to be
 * set before the fade up ends and are cleared by `_hide`, so every transition sets them anew. The
 * shared container is moved beside the user's head for the showing and back under this node
 * afterwards.
 */
#include "foundation/view/fader/TransitionOverlays.h"

#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Tracking.h"

namespace atrium::view {

namespace {

// Used twice in `_showParts`: as the wait before the first secondary picture and as the interval
// between later ones.
constexpr float kImageDelay = 5;

void ShowAll(const std::vector<Ref<scene::Node>>& nodes, bool shown) {
    for (const Ref<scene::Node>& node : nodes) {
        if (node) node->SetActive(shown);
    }
}

}  // namespace

void TransitionOverlays::OnCreate() {
    Instance() = this;
    // The registered instance comes first, then a fader above this node, then whichever the search
    // finds.
    _sceneFader = OculusSceneFader::Instance();
    if (!_sceneFader) _sceneFader = GetNode().GetInParents<OculusSceneFader>(scene::Search::All);
    if (!_sceneFader) _sceneFader = scene::FindFirst<OculusSceneFader>();
    if (_sceneFader) {
        _sceneFader->onFadeUpComplete.Add(this, &TransitionOverlays::_show);
        _sceneFader->onFadeDownStarted.Add(this, &TransitionOverlays::_hide);
    } else {
        Log::Warning("No fader for the transition overlays");
    }
    _hide();
}

void TransitionOverlays::OnDestroy() {
    activeOverlays = None;
    if (_sceneFader) {
        _sceneFader->onFadeUpComplete.RemoveAll(this);
        _sceneFader->onFadeDownStarted.RemoveAll(this);
    }
    // The slot is emptied only if it still holds this object; a later one may have taken it over.
    if (Instance() == this) Instance() = nullptr;
}

void TransitionOverlays::_hide() {
    Log::Info("Hide overlays");
    if (graphicsContainer) {
        graphicsContainer->SetActive(false);
        // Taken back from the rig's play area, so that the container doesn't stay behind in, or go
        // away with, a hierarchy it was only lent to.
        graphicsContainer->SetParent(GetNode());
        graphicsContainer->SetLocalPose({});
    }
    CancelCalls();
    ShowAll(loadingObjects, false);
    ShowAll(downloadObjects, false);
    ShowAll(logoObjects, false);
    if (centerGraphic) centerGraphic->GetNode().SetActive(false);
    if (domeGraphic) domeGraphic->SetActive(false);
    activeOverlays = None;
    xr::Tracking::Current().OnRecentered.RemoveAll(this);
}

void TransitionOverlays::_show() {
    if (activeOverlays == None) return;
    Log::Info("Show overlays {}", activeOverlays);
    graphicsContainer->SetActive(true);
    graphicsContainer->SetLocalPose({});
    // On the play area, before the user's eyes, so that they stay there when the next scene moves the rig.
    if (Ref<scene::Node> head = CameraManager::CurrentHead()) {
        graphicsContainer->SetParent(head->Parent());
        graphicsContainer->SetWorldPose({head->Position(), head->Rotation()});
    } else {
        graphicsContainer->SetParent(nullptr);
    }
    // Keeps the heading and drops pitch and roll, so the graphics stand upright: a head at (20,
    // 90, 0) gives (0, 90, 0).
    graphicsContainer->SetRotation(Euler(0, ToEuler(graphicsContainer->Rotation()).y, 0));
    CancelCalls();
    _showParts();
    // Removed before it is added, so that a second `_show` without a `_hide` between leaves one
    // listener.
    xr::Tracking::Current().OnRecentered.RemoveAll(this);
    xr::Tracking::Current().OnRecentered.Add(this, &TransitionOverlays::_faceUser);
}

void TransitionOverlays::_showParts() {
    // `kEnteringWorkspace` is 1 + 8 + 16 + 64 = 89: loading, download and the centre graphic
    // appear, the logo (4) doesn't.
    ShowAll(loadingObjects, activeOverlays & Loading);
    ShowAll(downloadObjects, activeOverlays & Download);
    ShowAll(logoObjects, activeOverlays & Logo);
    if (!centerGraphic) return;
    centerGraphic->GetNode().SetActive(activeOverlays & CenterGraphic);
    if (!(activeOverlays & CenterGraphic)) return;
    _sequenceIndex = 0;
    // `Lobby` wins if `Workspace` is set as well; with neither, the general picture is used.
    centerGraphic->OwnMaterial().SetMainTexture(activeOverlays & Lobby       ? primaryImageReturnLobby
                                                : activeOverlays & Workspace ? primaryImageWorkspace
                                                                             : primaryImage);
    if (!secondaryImageSequence.empty()) {
        CallEvery("cycle", kImageDelay, kImageDelay, {this, &TransitionOverlays::_cycleImage});
    }
}

void TransitionOverlays::_cycleImage() {
    Log::Info("Cycle image sequence");
    // Drawn at random, so the same picture can come twice running.
    int choice = Random::Current().Range(0, int(secondaryImageSequence.size()));
    if (centerGraphic) centerGraphic->OwnMaterial().SetMainTexture(secondaryImageSequence[choice]);
    if (++_sequenceIndex >= int(secondaryImageSequence.size())) _sequenceIndex = 0;
}

// Only turns: the recentred view keeps its place.
void TransitionOverlays::_faceUser() {
    Ref<scene::Node> head = CameraManager::CurrentHead();
    if (!head || !graphicsContainer) return;
    Vec3 turn = ToEuler(graphicsContainer->Rotation());
    turn.y = ToEuler(head->Rotation()).y;
    graphicsContainer->SetRotation(Euler(turn.x, turn.y, turn.z));
}

}  // namespace atrium::view
