/*
 * Turns a media item into an address that may be opened, and a decoded movie frame into a picture
 * on a renderer. A player first has the address checked, then takes a pooled texture, copies
 * frames into it and puts it on the screen; for a pause it can read that texture back into a
 * still. Apart from the pool and one copying material, both shared by the app, the functions keep
 * no state.
 */
#include "tools/display/players/VideoPictures.h"

#include <algorithm>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Texture.h"
#include "platform/video/Movie.h"
#include "tools/display/players/RenderTexturePool.h"
#include "tools/display/players/WebAddress.h"

namespace atrium::display {

namespace {

constexpr int kMinimumSide = 256;
constexpr float kSeekEndMargin = 0.05f;

/// The app's one material that cuts a decoded frame down to its picture.
struct ClampCopy {
    std::shared_ptr<graphics::Material> material;

    static graphics::Material& Get() {
        ClampCopy& copy = Slot<ClampCopy>();
        if (!copy.material) copy.material = std::make_shared<graphics::Material>(graphics::shader::kVideoClampBlit);
        return *copy.material;
    }
};

}  // namespace

std::string VideoAddressOf(const model::MediaNode& media) {
    const std::string& path = media.FullFilePath.empty() ? media.FilePath : media.FullFilePath;
    if (media.FileLocation == model::FileLocation::Web || path.empty() || path.starts_with("http")) return path;
    return model::AppConfig::StorageUrl() + "/" + path;
}

std::string OpenableVideoAddress(const std::shared_ptr<model::MediaNode>& media, std::string_view player,
                                 std::string& error) {
    // `error` is written only on failure, so the caller tells success by the address that comes
    // back, not by the text.
    if (!media) {
        error = "Media is null";
        return {};
    }
    std::string address = VideoAddressOf(*media);
    if (address.empty()) {
        error = "Media URL is empty";
    } else if (!IsAllowedAddress(address)) {
        Log::Error("[{}] Refused the address {}", player, address);
        error = "Media URL is not allowed";
        address.clear();
    }
    return address;
}

float ClampSeekTarget(float timestamp, float duration) {
    if (duration <= 0) return std::max(timestamp, 0.f);
    // With a duration of 10, a seek to 12 goes to 9.95. With a duration of 0.03 the upper bound
    // would be negative, which `std::clamp` does not allow, so it is raised to 0.
    return std::clamp(timestamp, 0.f, std::max(duration - kSeekEndMargin, 0.f));
}

std::shared_ptr<graphics::RenderTexture> TakeVideoTexture(int width, int height) {
    // A 320x180 video gets a 320x256 texture. Its size then differs from the format's, so
    // `CopyPicture` draws the frame stretched over it instead of copying pixels.
    return RenderTexturePool::Current().Get(std::max(width, kMinimumSide), std::max(height, kMinimumSide));
}

void CopyPicture(const video::Movie& movie, graphics::RenderTexture& target) {
    const std::shared_ptr<graphics::Texture>& picture = movie.Picture();
    const video::VideoFormat& format = movie.Format();
    if (!picture || format.width <= 0 || format.height <= 0) return;
    // A target of the picture's own size takes its pixels as they are, which is a plain copy rather than a drawing.
    if (target.Width() == format.width && target.Height() == format.height && picture->Width() >= format.width &&
        picture->Height() >= format.height) {
        graphics::CopyCorner(*picture, target, format.width, format.height);
        return;
    }
    graphics::Material& material = ClampCopy::Get();
    const float frameWidth = float(std::max(format.frameWidth, 1)),
                frameHeight = float(std::max(format.frameHeight, 1));
    // Scale and offset run from the centre of the first picture pixel to the centre of the last,
    // so that filtering does not mix in the added rows. For 1080 picture rows in a frame of 1088,
    // the offset is 0.5/1088 and the scale 1079/1088, which together end at 1079.5/1088.
    material.Set("_Scale",
                 Vec4((float(format.width) - 1) / frameWidth, (float(format.height) - 1) / frameHeight, 0, 0));
    material.Set("_Offset", Vec4(0.5f / frameWidth, 0.5f / frameHeight, 0, 0));
    graphics::Blit(picture, target, &material);
}

std::shared_ptr<graphics::Texture> StillOf(const graphics::RenderTexture& texture) {
    auto still = std::make_shared<graphics::Texture>(graphics::ReadBack(texture), false);
    still->name = "Paused frame";
    still->filter = graphics::Filter::Bilinear;
    still->wrap = graphics::Wrap::Clamp;
    return still;
}

void ShowOn(graphics::Renderer* renderer, const std::shared_ptr<graphics::Texture>& texture) {
    if (!renderer || !texture) return;
    // The override is per renderer, so other renderers with the same material keep their own
    // picture.
    renderer->EditPropertyBlock().Set(graphics::kMainTexture, texture);
}

}  // namespace atrium::display
