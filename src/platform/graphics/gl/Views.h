#pragma once

#include <optional>

#include "platform/graphics/gl/Sheet.h"

namespace atrium::graphics::gl {

/// Of a view that is drawn a part at a time: the part of the sheet drawn now, and the time that all parts show.
struct Band {
    Rect cut{0, 0, 1, 1};
    std::optional<double> time;
};

/// One camera's whole picture: shadows, background, solid things, sky, see-through things, fade and overlays.
void DrawView(Camera& camera, const View& view, const Sheet& sheet, Rect viewport, bool withFade,
              const Band& band = {});
/// The renderers that are drawn on the screen rather than by cameras.
void DrawScreenLayer(const Sheet& sheet);
/// Stretches a texture over the framebuffer that is bound for drawing.
void DrawTexture(const std::shared_ptr<Texture>& texture, int width, int height, const Material* material = nullptr);

/// What the window shows: the enabled cameras without a target in their order, and the screen layer.
void RenderScreen(RenderTexture& target);

}  // namespace atrium::graphics::gl
