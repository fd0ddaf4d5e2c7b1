#pragma once

#include "platform/base/Files.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"

// Everything that needs the GPU. The process has one OpenGL ES context, made at the first need (off screen, unless a
// window came first) and used by all apps from the main thread. Without one, these throw `GraphicsError`.
namespace atrium::graphics {

class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a user of this camera would see now, with the fade and what is drawn on the screen.
/// A size of 0 is the screen's.
Image Screenshot(Camera& camera, int width = 0, int height = 0);
void SaveScreenshot(Camera& camera, const Path& png, int width = 0, int height = 0);

void Render(Camera& camera, RenderTexture& target);
/// With this many samples a pixel in place of the quality's; 1 is none.
void Render(Camera& camera, RenderTexture& target, int samples);
/// As `Render` with samples, but a band of rows a frame, each once the GPU has drawn the one before, so that no frame
/// waits for the whole picture. Every band shows the camera's view and the time of the call; what moves meanwhile is
/// drawn where it stands when its band is. Ends in a later frame, with the picture in the target and the GPU done.
Task<> RenderInBands(Ref<Camera> camera, std::shared_ptr<RenderTexture> target, int samples, int bands);
/// Draws the enabled cameras that have a target, at most once a frame. Windows and screenshots call it.
void RenderTargetCameras();

/// A 2D texture of the context that someone else owns, such as a swapchain's image: sRGB, eight bits a channel.
struct ExternalTarget {
    uint32_t texture = 0;
    int width = 0;
    int height = 0;
};
/// Draws one eye: the camera's layers, background and the fade, through the given view.
void Render(Camera& camera, const View& view, const ExternalTarget& target);

/// Stretches one texture over another, through a material (as its "_MainTex") when one is given.
void Blit(const std::shared_ptr<Texture>& source, RenderTexture& target, const Material* material = nullptr);
void Fill(RenderTexture& target, Color color);
/// Copies one level of one layer or cube face to another of the same size.
void CopyTexture(const Texture& source, int sourceLayer, int sourceMip, Texture& target, int targetLayer,
                 int targetMip);
/// Copies the lower left `width` × `height` pixels of one texture's first level onto the same place of another's,
/// pixel for pixel; both must be at least that size.
void CopyCorner(const Texture& source, Texture& target, int width, int height);
void GenerateMipmaps(Texture& texture);

/// Waits for the GPU.
Image ReadBack(const Texture& texture);
/// The values as they are stored, for textures of floats.
std::vector<Vec4> ReadBackFloats(const Texture& texture, int layer = 0, int mip = 0);
/// Takes the picture as it is now, and hands it over in a later frame without waiting.
Task<Image> ReadBackLater(std::shared_ptr<Texture> texture);

/// `ReadBackLater` through one buffer that is kept for the next picture of the same size, so that a run of them
/// makes no new GPU memory. A read that starts while one is under way takes a buffer of its own.
class ReadBackBuffer {
public:
    Task<Image> Read(std::shared_ptr<Texture> texture);
    /// Makes the buffer for pictures of this size now, ahead of the first read.
    void Prepare(int width, int height);
    bool Fits(int width, int height) const { return _buffer && _width == width && _height == height; }
    /// How many buffers it has made.
    int Made() const { return _made; }

private:
    std::shared_ptr<void> _buffer;
    int _width = 0, _height = 0, _made = 0;
    std::shared_ptr<bool> _busy = std::make_shared<bool>(false);
};

struct ContextInfo {
    // EGL's handles, and its `eglGetProcAddress`.
    void* display = nullptr;
    void* config = nullptr;
    void* context = nullptr;
    void* getProcAddress = nullptr;
    std::string vendor, device, version;
    int maxTextureSize = 0;
    /// Whether it takes ASTC blocks as they are.
    bool takesAstc = false;
};
/// Makes the context if need be, and makes it current.
const ContextInfo& Context();
/// Whether there is a context already.
bool HasContext();

}  // namespace atrium::graphics
