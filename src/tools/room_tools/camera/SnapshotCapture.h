#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/base/Task.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
class RenderTexture;
class ReadBackBuffer;
class Renderer;
class Texture;
}  // namespace atrium::graphics

// The path of a photo: an off-screen render, its read-back, a JPEG made on a worker, and the upload.
namespace atrium::room_tools {

using RenderImage = std::shared_ptr<graphics::RenderTexture>;

class ISnapshotCapture {
public:
    virtual ~ISnapshotCapture() = default;
    /// A picture from the pool of temporary textures: the caller owns it, and drops it to give it back.
    virtual RenderImage Capture(int width, int height, bool saveToFile, bool antialiasing) = 0;
    /// As `Capture`, but drawn a band of rows a frame from the view of the call, so that no frame pays for all of it.
    virtual Task<RenderImage> CaptureInBands(int width, int height, bool antialiasing) = 0;
    /// Reads the picture back, makes a JPEG of it and uploads that. It never gives the picture back to the pool.
    virtual Task<> SaveImage(RenderImage renderTexture, bool saveLocal, bool saveRemote) = 0;
};

/// Renders one camera into pictures, and saves them.
class SnapshotCapture : public ISnapshotCapture {
public:
    enum class Directory { PersistentDataPath, Screenshots, DeviceRoot };
    static constexpr int kJpegQuality = 75;
    /// How many frames a picture drawn in bands takes to draw.
    static constexpr int kBands = 8;

    /// Switches the camera's occlusion culling off.
    SnapshotCapture(Ref<graphics::Camera> camera, Directory saveDirectory);

    RenderImage Capture(int width, int height, bool saveToFile, bool antialiasing) override;
    Task<RenderImage> CaptureInBands(int width, int height, bool antialiasing) override;
    Task<> SaveImage(RenderImage renderTexture, bool saveLocal, bool saveRemote) override;

    /// The last finished JPEG.
    const Bytes& JpegData() const;
    /// The buffer that pictures are read back through, kept from shot to shot.
    const graphics::ReadBackBuffer& Readback() const;
    /// Where photos would go: on the headset its shared folder, otherwise under the app's data. Made when missing.
    std::filesystem::path OutputDirectory() const;

private:
    struct State;
    static Task<> _save(std::shared_ptr<State> state, RenderImage renderTexture, bool saveRemote);

    Ref<graphics::Camera> _camera;
    Directory _saveDirectory;
    std::shared_ptr<State> _state;
};

/// Makes a JPEG of bottom-up pixel rows on a worker; the main thread asks `IsDone` once a frame.
class ThreadedJpegTurboConverter {
public:
    explicit ThreadedJpegTurboConverter(graphics::Image pixels, int quality = SnapshotCapture::kJpegQuality);

    bool IsDone() const { return _result->done.load(std::memory_order_acquire); }
    /// Empty, with an error logged, before it is done.
    Bytes GetBytes() const;

private:
    struct Result {
        Bytes jpgData;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Result> _result = std::make_shared<Result>();
};

/// The short-lived print of a photo beside the camera: it shows the photo in its aspect for 2 s, then goes.
class SnapshotVisual3D : public scene::Component {
public:
    static constexpr float kLifeSeconds = 2;

    /// When empty, the first renderer below it.
    Ref<graphics::Renderer> renderer;
    Event<> OnPreviewCreated, OnPreviewDestroyed;

    void Init(RenderImage image);
    void Remove();
    const RenderImage& Image() const { return _texture; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(renderer); }

private:
    void OnDestroy() override { _texture.reset(); }
    graphics::Renderer* _renderer();
    void _setSlots(const std::shared_ptr<graphics::Texture>& texture);

    Vec3 _scale{1};
    RenderImage _texture;
};

/// The photo's helpers, shared with other tools that render a camera off screen.
namespace snapshot {
/// A temporary picture of the camera, drawn at once; the camera keeps its own target.
RenderImage RenderImage(graphics::Camera& camera, int width, int height, bool saveToFile, bool antialiasing,
                        const std::string& path = {});
/// The same picture, drawn in `bands` frames.
Task<room_tools::RenderImage> RenderImageInBands(Ref<graphics::Camera> camera, int width, int height, bool antialiasing,
                                                 int bands);
void SaveImageFile(const std::filesystem::path& fileName, ByteView bytes);
std::string ScreenShotName();
std::string ScreenShotName(const std::string& username);
std::string ScreenShotName(int width, int height);
/// Umlauts and ß in ASCII, and "|" as "-", for file names.
std::string CleanString(std::string s);
}  // namespace snapshot

}  // namespace atrium::room_tools
