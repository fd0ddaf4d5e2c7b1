/*
 * Turns what one camera sees into a texture, a JPEG and, if asked, an upload. `Capture` and
 * `CaptureInBands` draw into a temporary render texture, and `SaveImage` then reads it back, hands
 * the pixels to a worker and looks once a frame for the result. Buffer and bytes live in a shared
 * `State`, so that a save under way does not depend on the object that began it.
 * `SnapshotVisual3D` shows the same texture on a print and lets go of it when its time is up. The
 * free functions at the end draw for any camera and make file names.
 */
#include "tools/room_tools/camera/SnapshotCapture.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/user/LoggedInIds.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"

namespace atrium::room_tools {

namespace {

constexpr const char* kScreenshotsFolder = "Screenshots";
constexpr const char* kTimePattern = "yyyy-MM-dd_HH-mm-ss";

}  // namespace

// Held by shared pointer: `_save` is static and takes its own reference, so buffer and bytes
// outlast a `SnapshotCapture` destroyed in mid-save.
struct SnapshotCapture::State {
    graphics::ReadBackBuffer readback;
    Bytes jpgData;
};

SnapshotCapture::SnapshotCapture(Ref<graphics::Camera> camera, Directory saveDirectory)
    : _camera(std::move(camera)), _saveDirectory(saveDirectory), _state(std::make_shared<State>()) {
    if (_camera) _camera->useOcclusionCulling = false;
}

// Empty until a first save has finished. The reference points into the shared state, so a later
// save replaces the bytes behind it; copy them to keep them.
const Bytes& SnapshotCapture::JpegData() const {
    return _state->jpgData;
}

const graphics::ReadBackBuffer& SnapshotCapture::Readback() const {
    return _state->readback;
}

std::filesystem::path SnapshotCapture::OutputDirectory() const {
    // This system has no headset folder of its own: the shared screenshots live under the app's data.
    std::filesystem::path folder = App::Current().DataFolder();
    // Only `Screenshots` gets a subfolder; the other two values both give the data folder itself.
    if (_saveDirectory == Directory::Screenshots) folder /= kScreenshotsFolder;
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::exception& error) {
        // A failure is only logged and the path is returned all the same, so a returned folder
        // need not exist.
        Log::Warning("Could not make the folder {}: {}", folder.string(), error.what());
    }
    return folder;
}

RenderImage SnapshotCapture::Capture(int width, int height, bool, bool antialiasing) {
    // Called only to make the folder; the path is not used. The next line dereferences `_camera`
    // unchecked, so callers must make sure of the camera first.
    OutputDirectory();
    return snapshot::RenderImage(*_camera, width, height, false, antialiasing);
}

Task<RenderImage> SnapshotCapture::CaptureInBands(int width, int height, bool antialiasing) {
    OutputDirectory();
    return snapshot::RenderImageInBands(_camera, width, height, antialiasing, kBands);
}

// The unnamed flag is `saveLocal`, which changes nothing here: the JPEG stays in memory and leaves
// it only through `saveRemote`.
Task<> SnapshotCapture::SaveImage(RenderImage renderTexture, bool, bool saveRemote) {
    return _save(_state, std::move(renderTexture), saveRemote);
}

Task<> SnapshotCapture::_save(std::shared_ptr<State> state, RenderImage renderTexture, bool saveRemote) {
    co_await EndOfFrame();
    graphics::Image pixels = co_await state->readback.Read(renderTexture);
    ThreadedJpegTurboConverter converter(std::move(pixels));
    while (!converter.IsDone()) co_await EndOfFrame();
    // Set even when nothing is uploaded. An encoding that failed arrives here as empty bytes.
    state->jpgData = converter.GetBytes();
    if (saveRemote && api::ApiV2::Current()) {
        // Detached, so the task of the save ends without waiting for the upload or learning how it
        // went.
        api::ApiV2::Current()->UploadPhoto(model::LoggedInIds::Current().LoggedInWorkspaceId, state->jpgData).Detach();
    }
    co_await EndOfFrame();
}

ThreadedJpegTurboConverter::ThreadedJpegTurboConverter(graphics::Image pixels, int quality) {
    // The worker has its own hold on the result, so that a converter dropped early costs nothing but the work.
    OnWorker([result = _result, pixels = std::move(pixels), quality] {
        try {
            result->jpgData = pixels.EncodeJpeg(quality);
        } catch (const graphics::ImageError&) {
            // A failed encoding still goes on to set `done`, with empty bytes. Otherwise the loop
            // in `_save` would wait for ever.
            result->jpgData.clear();
        }
        // Must come after the bytes are written: this release pairs with the acquire in `IsDone`,
        // so whoever sees true also sees the whole JPEG.
        result->done.store(true, std::memory_order_release);
    }).Detach();
}

Bytes ThreadedJpegTurboConverter::GetBytes() const {
    if (!IsDone()) {
        Log::Error("Conversion to JPEG not done!");
        return {};
    }
    return _result->jpgData;
}

graphics::Renderer* SnapshotVisual3D::_renderer() {
    // Looked up on first use and then kept in the public field, so a renderer set beforehand wins
    // over the search.
    if (!renderer) renderer = GetNode().GetInChildren<graphics::Renderer>(scene::Search::All);
    return renderer.Get();
}

void SnapshotVisual3D::_setSlots(const std::shared_ptr<graphics::Texture>& texture) {
    graphics::Renderer* shown = _renderer();
    if (!shown) return;
    graphics::Material& material = shown->OwnMaterial();
    // Materials may name their main texture either way; each slot that exists is set, and a
    // missing one is passed over.
    for (const char* slot : {"_MainTex", "_BaseMap"}) {
        if (material.HasProperty(slot)) material.Set(slot, texture);
    }
}

void SnapshotVisual3D::Init(RenderImage image) {
    _texture = std::move(image);
    _setSlots(_texture);
    if (graphics::Renderer* shown = _renderer(); shown && _texture && _texture->Width() > 0) {
        scene::Node& node = shown->GetNode();
        _scale = node.LocalScale();
        // Keeps the width and fits the height to the picture: at an x scale of 0.15, a 1920 x 1280
        // photo gives 0.15 / 1920 * 1280 = 0.1. The check on the width above keeps this from
        // dividing by zero.
        _scale.y = _scale.x / float(_texture->Width()) * float(_texture->Height());
        node.SetLocalScale(_scale);
    }
    // Raised inside `Init`, so listeners must be added before the call. It is raised even when no
    // renderer was found.
    OnPreviewCreated();
    CallAfter("Remove", kLifeSeconds, {this, &SnapshotVisual3D::Remove});
}

void SnapshotVisual3D::Remove() {
    // The material lets go first; as long as it held the texture, dropping `_texture` would not
    // give the picture back to the pool.
    _setSlots(nullptr);
    _texture.reset();
    // Raised only on this path. A print whose node is destroyed directly goes without the event.
    OnPreviewDestroyed();
    GetNode().Destroy();
}

namespace snapshot {

room_tools::RenderImage RenderImage(graphics::Camera& camera, int width, int height, bool, bool antialiasing,
                                    const std::string&) {
    auto texture = graphics::RenderTexture::Temporary(width, height);
    graphics::Render(camera, *texture, antialiasing ? 2 : 1);
    camera.target.reset();
    return texture;
}

Task<room_tools::RenderImage> RenderImageInBands(Ref<graphics::Camera> camera, int width, int height, bool antialiasing,
                                                 int bands) {
    auto texture = graphics::RenderTexture::Temporary(width, height);
    co_await graphics::RenderInBands(camera, texture, antialiasing ? 2 : 1, bands);
    // The drawing spans several frames, in which the camera may be destroyed, hence the check
    // after the wait.
    if (camera) camera->target.reset();
    co_return texture;
}

void SaveImageFile(const std::filesystem::path& fileName, ByteView bytes) {
    if (core::IsDebug()) Log::Info("Took screenshot to: {}", fileName.string());
    WriteFile(fileName, bytes);
}

std::string ScreenShotName() {
    // The time goes down to the second only, so two names made within the same second are equal.
    return fmt::format("screen_{}.jpg", Time::LocalNow().Format(kTimePattern));
}

std::string ScreenShotName(const std::string& username) {
    return fmt::format("{}_{}_.jpg", username, Time::LocalNow().Format(kTimePattern));
}

std::string ScreenShotName(int width, int height) {
    return fmt::format("screen_{}x{}_{}.jpg", width, height, Time::LocalNow().Format(kTimePattern));
}

std::string CleanString(std::string s) {
    constexpr std::pair<std::string_view, std::string_view> kReplacements[] = {
        {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}, {"|", "-"}};
    for (const auto& [from, to] : kReplacements) {
        // The search goes on behind the inserted text, so a replacement is never searched again
        // for the same pattern. "Größe|1" becomes "Groesse-1".
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
            s.replace(at, from.size(), to);
        }
    }
    return s;
}

}  // namespace snapshot

}  // namespace atrium::room_tools
