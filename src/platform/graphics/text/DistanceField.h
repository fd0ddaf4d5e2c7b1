#pragma once

#include "platform/base/Bytes.h"

namespace atrium::graphics {

/// Turns a shape's coverage, drawn `oversampling` (an odd number) times as large, into `width` by `height` signed
/// distances: 128 on the edge, 255 at `spread` texels inside and 0 as far outside. FreeType's own takes several times
/// as long, and stumbles over the overlapping outlines of icons.
Bytes DistanceField(ByteView coverage, int width, int height, int oversampling, int spread);

}  // namespace atrium::graphics
