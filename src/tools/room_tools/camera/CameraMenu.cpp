// The camera's buttons, and the flash and shutter that everybody gets.

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/room_tools/camera/VirtualCamera.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::room_tools {

using interaction::ButtonState;

namespace {

// The name binds the handler in OnCreate and calls it in _screenShotTaken. Both must use this one
// constant, or the call would reach no handler.
constexpr const char* kScreenshotTaken = "_rpc_ScreenshotTaken";

// A menu may leave out a button: a null one is skipped, so callers can pass their fields without a
// check.
void ShowSelected(const Ref<interaction::Button>& button, bool selected) {
    if (button) button->SetState(selected ? ButtonState::Selected : ButtonState::Normal);
}

}  // namespace

void VirtualCameraMenu::ListFields(Fields& fields) {
    ATRIUM_FIELDS(buttonSnapShot, buttonMic, buttonBroadcast, buttonRender, buttonBookmark, buttonMovieEditor,
                  buttonBrowser, buttonSelfie, buttonNametags);
}

// The camera is searched for above the menu, then the spawner below the camera. BuildRoomCamera
// hangs the browser beside the menu, not under it, so a search from the menu's own node would miss
// it. Without a camera the spawner stays null too, and the handlers then do nothing to either.
void VirtualCameraMenu::OnStart() {
    _virtualCamera = GetNode().GetInParents<VirtualCamera>(scene::Search::All);
    if (_virtualCamera)
        _coverflowSpawner = _virtualCamera->GetNode().GetInChildren<media::CoverflowSpawner>(scene::Search::All);
    if (buttonSnapShot) buttonSnapShot->OnClick.Add(this, &VirtualCameraMenu::_snapShot);
    if (buttonBrowser) buttonBrowser->OnClick.Add(this, &VirtualCameraMenu::_toggleCoverflow);
    if (buttonSelfie) buttonSelfie->OnClick.Add(this, &VirtualCameraMenu::_toggleSelfie);
    if (buttonNametags) buttonNametags->OnClick.Add(this, &VirtualCameraMenu::ToggleNametags);
    // As one press of the name-tag button: photos start without name tags.
    ToggleNametags();
}

void VirtualCameraMenu::_snapShot() {
    if (_virtualCamera) _virtualCamera->MakePhoto();
}

// Asks the spawner whether its list is up and keeps no flag of its own, so the next press is still
// right after the list was closed in some other way.
void VirtualCameraMenu::_toggleCoverflow() {
    if (!_coverflowSpawner) return;
    if (_coverflowSpawner->IsMediaListAttached()) return _coverflowSpawner->HideMediaList();
    _coverflowSpawner->ShowMediaList(media::CoverflowSpawnerType::AllScreenShots);
}

// The selfie state is kept here and handed to the camera as a value. The first press turns false
// into true, passes true and shows the button as selected.
void VirtualCameraMenu::_toggleSelfie() {
    _isSelfieMode = !_isSelfieMode;
    if (_virtualCamera) _virtualCamera->ToggleSelfie(_isSelfieMode);
    ShowSelected(buttonSelfie, _isSelfieMode);
}

// The state belongs to the camera. It is read back after the toggle, since reading it before would
// show the button the wrong way round.
void VirtualCameraMenu::ToggleNametags() {
    if (!_virtualCamera) return;
    _virtualCamera->ToggleNametags();
    ShowSelected(buttonNametags, _virtualCamera->AreNametagsVisible);
}

void VirtualCameraMenu::_buttonToggleBroadcast() {
    if (!buttonBroadcast) return;
    if (buttonBroadcast->State() == ButtonState::Selected) {
        buttonBroadcast->SetState(ButtonState::Normal);
    } else if (buttonBroadcast->State() == ButtonState::Normal) {
        buttonBroadcast->SetState(ButtonState::Selected);
    }
}

void VirtualCameraVisual::ListFields(Fields& fields) {
    ATRIUM_FIELDS(recordIcon, streamIcon, virtualCamera, streamToggle, flashRenderer);
}

void VirtualCameraVisual::OnCreate() {
    // BuildRoomCamera leaves this field empty, so there the camera comes from the visual's own
    // node.
    if (!virtualCamera) virtualCamera = Get<VirtualCamera>();
    _audioSource = GetNode().GetInChildren<audio::AudioSource>(scene::Search::All);
    // The icons and the flash are built visible and must be switched off here, or the flash block
    // would show white before the first photo.
    if (recordIcon) recordIcon->SetActive(false);
    if (streamIcon) streamIcon->SetActive(false);
    if (flashRenderer) flashRenderer->SetEnabled(false);
    if (const Ref<relay::View> view = GetView())
        view->Bind(kScreenshotTaken, this, &VirtualCameraVisual::_rpcScreenshotTaken);
}

// Each handler added here is removed again in OnDisable, so a visual that is switched off and on
// doesn't answer one photo twice.
void VirtualCameraVisual::OnEnable() {
    RoomBehaviour::OnEnable();
    if (!virtualCamera) return;
    virtualCamera->OnVideoCaptureStarted.Add(this, &VirtualCameraVisual::_videoCaptureStarted);
    virtualCamera->OnVideoCaptureStopped.Add(this, &VirtualCameraVisual::_videoCaptureStopped);
    virtualCamera->OnScreenShotTaken.Add(this, &VirtualCameraVisual::_screenShotTaken);
}

void VirtualCameraVisual::OnDisable() {
    RoomBehaviour::OnDisable();
    if (!virtualCamera) return;
    virtualCamera->OnVideoCaptureStarted.Remove(this, &VirtualCameraVisual::_videoCaptureStarted);
    virtualCamera->OnVideoCaptureStopped.Remove(this, &VirtualCameraVisual::_videoCaptureStopped);
    virtualCamera->OnScreenShotTaken.Remove(this, &VirtualCameraVisual::_screenShotTaken);
}

void VirtualCameraVisual::_videoCaptureStarted(const std::shared_ptr<graphics::Texture>&) {
    if (streamIcon) streamIcon->SetActive(true);
}

void VirtualCameraVisual::_videoCaptureStopped() {
    if (streamIcon) streamIcon->SetActive(false);
}

// With a view that has an id, the flash goes out as a call to everybody and isn't also started
// directly. With no view, or with id 0, it plays only here.
void VirtualCameraVisual::_screenShotTaken(const RenderImage&) {
    const Ref<relay::View> view = GetView();
    if (view && view->Id() != 0) {
        view->Call(relay::Target::All, kScreenshotTaken);
    } else {
        _rpcScreenshotTaken();
    }
}

// The task is dropped: nothing waits for the flash to end.
void VirtualCameraVisual::_rpcScreenshotTaken() {
    _flash();
}

// The sound plays even when there is no flash renderer. The renderer is tested again after the
// wait, because the camera may have been destroyed in the meantime.
Task<> VirtualCameraVisual::_flash() {
    if (_audioSource) _audioSource->Play();
    if (!flashRenderer) co_return;
    flashRenderer->SetEnabled(true);
    co_await Seconds(kFlashSeconds);
    if (flashRenderer) flashRenderer->SetEnabled(false);
}

}  // namespace atrium::room_tools
