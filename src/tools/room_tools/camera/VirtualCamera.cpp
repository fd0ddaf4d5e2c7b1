/*
 * Runs the hand-held camera from grab to finished photo. A grab puts the shutter on the trigger of
 * that hand, and a press starts a coroutine that relaxes avatar and occlusion culling, draws the
 * picture over several frames and passes it to `_present`, which saves it, shows the print and
 * tells the listeners. `_endPhoto` then undoes the relaxing. Photos can overlap, so
 * `_pendingPhotos` counts them, while `isShooting` only holds back the trigger. Screenshots and
 * previews asked for by other code are drawn at once, without that preparation.
 */
#include "tools/room_tools/camera/VirtualCamera.h"

#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/camera/Bookmarks.h"
#include "tools/room_tools/camera/CameraEditor.h"
#include "tools/room_tools/camera/CameraOutputs.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::room_tools {

using interaction::ControllerManager;
using interaction::XRInput;
using rendering::AvatarManager;

void VirtualCamera::ListFields(Fields& fields) {
    ATRIUM_FIELDS(saveScreenshot, uploadScreenshot, snapshotDirectory, snapshotAnchor, isShooting, snapshotPrefab,
                  AreNametagsVisible);
}

void VirtualCamera::OnEnable() {
    if (!_io) _io = Get<toolkit::Interactable>();
    // Without an `Interactable` the camera hears of no grab, so its trigger never takes a photo;
    // `MakePhoto` still works.
    if (!_io) return;
    // The trigger takes the photo, which the desktop's left button pulls.
    _io->useCaption = "Photograph";
    _io->OnUsed.Add(this, &VirtualCamera::InteractableObjectUsed);
    _io->OnUnused.Add(this, &VirtualCamera::InteractableObjectUnused);
    _io->OnGrabbed.Add(this, &VirtualCamera::InteractableObjectGrabbed);
    _io->OnReleased.Add(this, &VirtualCamera::InteractableObjectUngrabbed);
}

void VirtualCamera::OnDisable() {
    if (!_io) return;
    // Mirrors `OnEnable` handler by handler, so that switching the camera off and on does not
    // subscribe it twice. A handler added there needs its removal here.
    _io->OnUsed.Remove(this, &VirtualCamera::InteractableObjectUsed);
    _io->OnUnused.Remove(this, &VirtualCamera::InteractableObjectUnused);
    _io->OnGrabbed.Remove(this, &VirtualCamera::InteractableObjectGrabbed);
    _io->OnReleased.Remove(this, &VirtualCamera::InteractableObjectUngrabbed);
}

void VirtualCamera::OnStart() {
    _camera = GetNode().GetInChildren<graphics::Camera>(scene::Search::All);
    _videoCapture = std::make_shared<CameraToScreen>(_camera);
    // `snapshotDirectory` is read only here; a change after the start does not reach the capture.
    _snapshotCapture = std::make_shared<SnapshotCapture>(_camera, snapshotDirectory);
    const Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
    if (view && view->IsMine()) ToolBoxSpawnBase::Tools().SpawnedCamera = GetNode();
    if (!relay::Client::Current().InRoom()) uploadScreenshot = false;
    _PrewarmCapture();
}

Task<> VirtualCamera::_PrewarmCapture() {
    co_await NextFrame();
    // A frame has passed since the start, and the lens may be missing or gone.
    if (!_camera) co_return;
    RenderImage image = co_await _snapshotCapture->CaptureInBands(kPhotoWidth, kPhotoHeight, true);
    // With both flags false the picture is still read back and encoded, but not uploaded. The
    // whole path thus runs once at photo size before the first real shot, and `JpegData` already
    // holds this picture.
    co_await _snapshotCapture->SaveImage(image, false, false);
}

void VirtualCamera::InteractableObjectGrabbed(const toolkit::Interaction& interaction) {
    // A camera that the master made for this user becomes the user's with the grab.
    if (Get<Tool>()) ToolBoxSpawnBase::Tools().SpawnedCamera = GetNode();
    // Taken off first, so that passing the camera from one hand to the other without a release
    // between does not leave the shutter on both triggers.
    ControllerManager::UnregisterButton({this, &VirtualCamera::_shutterPressed});
    const auto hand =
        interaction.side == xr::Side::Right ? XRInput::Controller::RController : XRInput::Controller::LController;
    ControllerManager::RegisterButton(hand, XRInput::Button::IndexTrigger, {this, &VirtualCamera::_shutterPressed});
}

void VirtualCamera::InteractableObjectUngrabbed(const toolkit::Interaction&) {
    ControllerManager::UnregisterButton({this, &VirtualCamera::_shutterPressed});
}

void VirtualCamera::_shutterPressed() {
    if (isShooting) return;
    // Set before the routine starts, so further presses are dropped until `_endPhoto` clears it.
    // `MakePhoto` itself does not look at the flag, which is how photos can overlap.
    isShooting = true;
    MakePhoto();
}

void VirtualCamera::MakePhoto() {
    _CaptureImmediate();
}

Task<> VirtualCamera::_CaptureImmediate() {
    AvatarManager::OverrideSize(true);
    if (AreNametagsVisible) {
        AvatarManager::ShowNametags();
        // The name tags turn to the lens for the photo; `_present` turns them back to the main
        // camera.
        AvatarManager::SetNametagsLookAtCamera(_camera);
    } else {
        AvatarManager::HideNametags();
    }
    const Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance();
    if (occlusion) {
        // Only with no photo under way is this the room's own setting; later the flag is already
        // forced to true, and noting it then would leave the culling off for good.
        if (_pendingPhotos == 0) _oldForceVisibleState = occlusion->forceVisible;
        occlusion->forceVisible = true;
    }
    // Counted before the first wait, so that `OnDestroy` finds this photo even if the camera goes
    // while the routine is suspended.
    ++_pendingPhotos;
    co_await EndOfFrame();
    RenderImage image;
    if (_camera && _snapshotCapture) {
        Guarded([&] { onShoot(); });
        // Drawn over the next frames with the culling still relaxed; the print and the save wait for the whole.
        try {
            image = co_await _snapshotCapture->CaptureInBands(kPhotoWidth, kPhotoHeight, true);
        } catch (const std::exception& error) {
            // Not passed on, so the routine still reaches `_endPhoto`; `image` stays empty and
            // nothing is presented.
            Log::Error("The photo could not be drawn: {}", error.what());
        }
    }
    if (image) {
        Guarded([&] {
            // Both settings are read now, after the drawing, so a change made while the bands were
            // drawn still counts for this photo.
            _present(image, saveScreenshot, uploadScreenshot);
            if (const auto& analytics = view::Analytics::Instance()) analytics->ReportSnapshotTaken();
        });
    }
    _endPhoto();
}

void VirtualCamera::_endPhoto() {
    AvatarManager::OverrideSize(false);
    // With two overlapping photos and the flag at false, the first notes false and the second
    // notes nothing. The first end takes the count from 2 to 1 and leaves the flag forced; the
    // second takes it to 0 and puts false back.
    if (--_pendingPhotos == 0) {
        if (const auto& occlusion = rendering::OcclusionSystem::Instance())
            occlusion->forceVisible = _oldForceVisibleState;
    }
    isShooting = false;
}

void VirtualCamera::OnDestroy() {
    // A photo cut short by the camera's end gives the room its culling back all the same.
    while (_pendingPhotos > 0) _endPhoto();
}

void VirtualCamera::MakeScreenshot(bool saveToFile, bool uploadFile) {
    if (!_camera || !_snapshotCapture) return;
    // Drawn whole within this call, with culling and avatar sizes as they are; `onShoot` is not
    // raised and `isShooting` is not touched.
    _present(_snapshotCapture->Capture(kPhotoWidth, kPhotoHeight, false, true), saveToFile, uploadFile);
}

void VirtualCamera::_present(const RenderImage& image, bool saveToFile, bool uploadFile) {
    // The save goes on by itself, and ends with its upload under way.
    if (saveToFile || uploadFile) _snapshotCapture->SaveImage(image, saveToFile, uploadFile);

    Pose place = GetNode().WorldPose();
    if (snapshotAnchor) {
        // The offset is added in the camera's own space and so turns with it. With the anchor at
        // (1, 1.5, 2) and an unturned, unscaled camera, the print lands at (1.05, 1.49, 1.995).
        const Vec3 local = GetNode().PointToLocal(snapshotAnchor->Position()) + kPrintOffset;
        place = {GetNode().PointToWorld(local), snapshotAnchor->Rotation()};
    }
    // Only one print at a time. `DestroyNow` bypasses `SnapshotVisual3D::Remove`, so
    // `_printDestroyed` is not called and the reference is cleared by hand.
    if (_activePreview) {
        Guarded([&] { _activePreview->GetNode().DestroyNow(); });
        _activePreview = {};
    }
    if (snapshotPrefab) {
        scene::Node& print = scene::Instantiate(snapshotPrefab, {.pose = place});
        const Ref<SnapshotVisual3D> visual = print.GetInChildren<SnapshotVisual3D>(scene::Search::All);
        if (visual) {
            // Both before `Init`, which raises the first event itself.
            visual->OnPreviewCreated.Add(this, &VirtualCamera::_printCreated);
            visual->OnPreviewDestroyed.Add(this, &VirtualCamera::_printDestroyed);
            visual->Init(image);
            _activePreview = visual;
        }
    }
    if (AreNametagsVisible) AvatarManager::SetNametagsLookAtCamera(graphics::Camera::Main());
    OnScreenShotTaken(image);
}

void VirtualCamera::_printDestroyed() {
    _activePreview = {};
    _previewActive = false;
}

void VirtualCamera::MakePreview() {
    if (!_camera || !_snapshotCapture) return;
    // Goes past `_present`: no save, no print and no name tag changes, just a small picture
    // without antialiasing for the listeners.
    OnPreviewTaken(_snapshotCapture->Capture(kPreviewWidth, kPreviewHeight, false, false));
}

void VirtualCamera::ToggleSelfie(bool isSelfieMode) {
    // Sets the lens's whole local rotation rather than adding to it, so repeated calls with the
    // same value change nothing, and any other tilt is lost.
    if (_camera) _camera->GetNode().SetLocalRotation(Euler(0, isSelfieMode ? 180.f : 0.f, 0));
}

void VirtualCamera::CreateBookmark() {
    const std::shared_ptr<IBookmarkManager>& manager = BookmarkManagerMono::BookmarkManager();
    if (!manager || !_camera) return;
    scene::Node& lens = _camera->GetNode();
    std::shared_ptr<CameraBookmark> bookmark =
        manager->CreateBookmark({}, lens.Position(), ToEuler(lens.Rotation()), "");
    if (const Ref<CameraEditorManager>& editor = CameraEditorManager::Instance()) editor->AddBookmark(bookmark);
}

void VirtualCamera::_registerToManager() {
    if (const Ref<CameraEditorManager> editor = scene::FindFirst<CameraEditorManager>()) editor->AddCamera(*this);
}

}  // namespace atrium::room_tools
