#include "foundation/model/media/MediaDisplayHelper.h"

namespace atrium::model {

TilingRatioContainer MediaDisplayHelper::CalculateTiling(float textureWidth, float textureHeight, float planeWidth,
                                                         float planeHeight, FillModeEnum fillMode) {
    const float plane = planeWidth / planeHeight;
    const float texture = textureWidth / textureHeight;
    const bool planeIsWider = plane > texture;
    if (fillMode == FillModeEnum::Fit) {
        if (planeIsWider) return {.TilingRatioX = plane / texture};
        return {.TilingRatioY = plane / texture};
    }
    if (fillMode == FillModeEnum::Fill) {
        if (planeIsWider) return {.TilingRatioY = texture / plane, .OffsetY = (1 - texture / plane) * 0.5f};
        return {.TilingRatioX = texture / plane};
    }
    return {};
}

AspectRatioContainer MediaDisplayHelper::CalculateAspectRatio(float imageWidth, float imageHeight) {
    const float ratio = imageWidth / imageHeight;
    if (imageWidth > imageHeight) return {1, ratio, 0, (1 - ratio) * 0.5f};
    return {};
}

}  // namespace atrium::model
