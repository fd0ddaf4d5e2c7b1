#pragma once

#include "foundation/model/media/MediaEnums.h"

namespace atrium::model {

struct TilingRatioContainer {
    float TilingRatioX = 1, TilingRatioY = 1, OffsetX = 0, OffsetY = 0;
};

struct AspectRatioContainer {
    float AspectRatioX = 1, AspectRatioY = 1, OffsetX = 1, OffsetY = 1;
};

/// The numbers with which content is fitted onto a quad of other proportions.
struct MediaDisplayHelper {
    /// Callers scale the texture by 1 / `TilingRatioX` across and by `TilingRatioY` upwards.
    static TilingRatioContainer CalculateTiling(float textureWidth, float textureHeight, float planeWidth,
                                                float planeHeight, FillModeEnum fillMode);
    /// All ones unless the image is wider than high.
    static AspectRatioContainer CalculateAspectRatio(float imageWidth, float imageHeight);
};

}  // namespace atrium::model
