#pragma once

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"

// The pictures that the avatar editor shows for each hair cut, hat and pair of glasses: the piece on a pale head,
// drawn on the CPU, so that no window is needed for them.
namespace atrium::avatar {

inline constexpr int kThumbnailSide = 512;

enum class ThumbnailKind { Hair, Styling };

/// The piece seen from a little above and to its right. `piece` stands in the skull's space, as the accessories do.
/// Hair takes `tint` by its mesh's red mask; hats and glasses take it where their key mask (alpha) is set.
graphics::Image DrawThumbnail(const graphics::Mesh& piece, ThumbnailKind kind, Color tint);

}  // namespace atrium::avatar
