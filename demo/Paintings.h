#pragma once

#include "platform/graphics/Image.h"

namespace atrium::demo {

/// Hills under a sun. Each seed gives another; `time`, from 0 to 1, moves the sun across the sky.
graphics::Image PaintLandscape(uint64_t seed, int width, int height, float time = 0.5f);

/// Three arches that open on a landscape: the picture of a workspace.
graphics::Image PaintArcade(uint64_t seed, int width, int height);

/// A grey card with a crossed-out frame: what stands for a picture that is not there.
graphics::Image PaintMissing(int width, int height);

/// An arch on a disc.
graphics::Image PaintEmblem(Color color, int size);

}  // namespace atrium::demo
