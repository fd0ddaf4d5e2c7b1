#pragma once

#include <memory>

#include "platform/base/Ref.h"

namespace atrium::audio {
class AudioListener;
}
namespace atrium::graphics {
class Camera;
class RenderTexture;
}  // namespace atrium::graphics

// Where a camera's moving picture can go, besides photos.
namespace atrium::room_tools {

class IVideoCapture {
public:
    virtual ~IVideoCapture() = default;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};

/// The camera takes over the flat screen and the ears from the main camera, and the user's voice comes from it.
class CameraToScreen : public IVideoCapture {
public:
    explicit CameraToScreen(Ref<graphics::Camera> camera);

    void Start() override;
    void Pause() override { Stop(); }
    void Stop() override;

private:
    Ref<graphics::Camera> _camera;
    Ref<audio::AudioListener> _cameraListener, _mainCameraListener;
    bool _started = false;
};

/// The camera draws into a texture every frame while started.
class CameraToRenderTexture : public IVideoCapture {
public:
    /// Makes a texture when none is given. Throws `std::logic_error` without a camera or with an empty texture.
    CameraToRenderTexture(Ref<graphics::Camera> camera, std::shared_ptr<graphics::RenderTexture> renderTexture,
                          int width, int height);
    static std::shared_ptr<graphics::RenderTexture> CreateTexture(int width, int height);

    std::shared_ptr<graphics::RenderTexture> RenderTexture;

    void Start() override;
    void Pause() override;
    void Stop() override;

private:
    Ref<graphics::Camera> _camera;
    int textureWidth, textureHeight;
};

}  // namespace atrium::room_tools
