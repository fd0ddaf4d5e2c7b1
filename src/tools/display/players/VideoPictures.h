#pragma once

#include <memory>
#include <string>

namespace atrium::graphics {
class RenderTexture;
class Renderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::model {
struct MediaNode;
}
namespace atrium::video {
class Movie;
}

// What both video players of a screen do with addresses and pictures.
namespace atrium::display {

/// An item's address: a web item's or one that starts with "http" as it is, any other path under the storage.
std::string VideoAddressOf(const model::MediaNode& media);

/// The address that a video player may open for an item, or empty with the reason in `error`: no media, no address,
/// or one that is not a web address (refused with an error in the log under `player`'s name).
std::string OpenableVideoAddress(const std::shared_ptr<model::MediaNode>& media, std::string_view player,
                                 std::string& error);

/// Where a seek goes: into [0, duration - 0.05]; while the duration is unknown (0), only not before the start.
float ClampSeekTarget(float timestamp, float duration);

/// A render texture of the pool for a video of that size, at least 256 pixels a side.
std::shared_ptr<graphics::RenderTexture> TakeVideoTexture(int width, int height);

/// Copies the picture of the movie's current frame, without the rows and columns that the decoder adds, into a
/// texture. Nothing when the movie has no picture yet.
void CopyPicture(const video::Movie& movie, graphics::RenderTexture& target);

/// A still copy of what a render texture holds: 8-bit RGBA, without mipmaps.
std::shared_ptr<graphics::Texture> StillOf(const graphics::RenderTexture& texture);

/// Puts a texture on the renderer's "_MainTex" through its override, leaving the material alone.
void ShowOn(graphics::Renderer* renderer, const std::shared_ptr<graphics::Texture>& texture);

}  // namespace atrium::display
