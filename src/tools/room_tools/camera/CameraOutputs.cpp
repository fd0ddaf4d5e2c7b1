/*
 * Sends a camera's live picture either to the flat screen or into a texture. The screen output
 * finds both audio listeners when it is made, swaps them on Start and swaps them back on Stop. The
 * texture output makes its texture the camera's target on Start and lets go of it on Stop. Pausing
 * the screen output is a full stop, while pausing the texture output keeps the texture, so the
 * next Start goes on in the same one.
 */
#include "tools/room_tools/camera/CameraOutputs.h"

#include <stdexcept>

#include "people/voice/handler/DissonanceHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"

namespace atrium::room_tools {

namespace {

// Run at construction and again at each Start of the texture output, because the camera may be
// destroyed between the two.
void CheckCamera(const Ref<graphics::Camera>& camera) {
    if (!camera) throw std::logic_error("Cannot capture without camera. Maybe it was destroyed");
}

}  // namespace

CameraToScreen::CameraToScreen(Ref<graphics::Camera> camera) : _camera(std::move(camera)) {
    if (_camera) _cameraListener = _camera->Get<audio::AudioListener>();
    // The main camera is looked up once, here. Start and Stop then work on the same listener even
    // if another camera becomes the main one.
    if (const Ref<graphics::Camera> main = graphics::Camera::Main())
        _mainCameraListener = main->Get<audio::AudioListener>();
}

void CameraToScreen::Start() {
    if (!_camera) return;
    _started = true;
    // The ears and the voice move only when the camera was off, so a second Start doesn't repeat
    // the swap.
    if (!_camera->IsEnabled()) {
        _camera->SetEnabled(true);
        if (_cameraListener) _cameraListener->SetEnabled(true);
        if (_mainCameraListener) _mainCameraListener->SetEnabled(false);
        if (const auto& voice = voice::DissonanceHandler::Instance()) voice->SetVoiceTarget(_camera->GetNode());
    }
    if (!_camera->GetNode().IsActiveSelf()) _camera->GetNode().SetActive(true);
}

void CameraToScreen::Stop() {
    // One that never started leaves the listeners and the voice's target to whoever set them.
    if (!_camera || !std::exchange(_started, false)) return;
    // Only the camera component goes off. Its node stays active, even if Start was what activated
    // it.
    _camera->SetEnabled(false);
    if (_cameraListener) _cameraListener->SetEnabled(false);
    if (_mainCameraListener) _mainCameraListener->SetEnabled(true);
    if (const auto& voice = voice::DissonanceHandler::Instance()) voice->SetVoiceTarget({});
}

CameraToRenderTexture::CameraToRenderTexture(Ref<graphics::Camera> camera,
                                             std::shared_ptr<graphics::RenderTexture> renderTexture, int width,
                                             int height)
    : RenderTexture(std::move(renderTexture)), _camera(std::move(camera)), textureWidth(width), textureHeight(height) {
    // Made before the checks, so one test covers given and new textures. A width of 0 and a height
    // of 720 make a 0 by 720 texture, which throws below. A given texture keeps its own size, and
    // width and height then serve only for a later restart.
    if (!RenderTexture) RenderTexture = CreateTexture(width, height);
    CheckCamera(_camera);
    if (RenderTexture->Width() <= 0 || RenderTexture->Height() <= 0) {
        throw std::logic_error(fmt::format("Invalid rendertexture: {} width:{} height:{}", RenderTexture->name,
                                           RenderTexture->Width(), RenderTexture->Height()));
    }
}

std::shared_ptr<graphics::RenderTexture> CameraToRenderTexture::CreateTexture(int width, int height) {
    return std::make_shared<graphics::RenderTexture>(std::max(width, 0), std::max(height, 0));
}

void CameraToRenderTexture::Start() {
    CheckCamera(_camera);
    // A stopped output starts again into a texture of its own: with none, the camera would draw into the window.
    if (!RenderTexture) RenderTexture = CreateTexture(textureWidth, textureHeight);
    _camera->target = RenderTexture;
    _camera->SetEnabled(true);
    if (!_camera->GetNode().IsActiveSelf()) _camera->GetNode().SetActive(true);
}

// Texture and target stay in place, so whoever shows the texture keeps it through the pause.
void CameraToRenderTexture::Pause() {
    if (_camera) _camera->SetEnabled(false);
}

void CameraToRenderTexture::Stop() {
    if (!_camera) return RenderTexture.reset();
    // The camera goes off before it loses its target, so it has no chance to draw into the window.
    // The target is cleared only while it is still this texture: one that was set by someone else
    // stays.
    _camera->SetEnabled(false);
    if (_camera->target == RenderTexture) _camera->target.reset();
    RenderTexture.reset();
}

}  // namespace atrium::room_tools
