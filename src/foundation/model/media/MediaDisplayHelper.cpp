/*
 * Works out scale and offset numbers from the proportions of content and surface; nothing is
 * stored between calls. Heights must not be zero, since the ratios divide by them.
 */
#include "foundation/model/media/MediaDisplayHelper.h"

namespace atrium::model {

TilingRatioContainer MediaDisplayHelper::CalculateTiling(float textureWidth, float textureHeight, float planeWidth,
                                                         float planeHeight, FillModeEnum fillMode) {
    const float plane = planeWidth / planeHeight;
    const float texture = textureWidth / textureHeight;
    const bool planeIsWider = plane > texture;
    // Reciprocals of reciprocals, so that the last bit agrees with what other builds compute.
    const float planeOverTexture = 1 / (texture / plane), textureOverPlane = 1 / (plane / texture);
    // For a square texture on a 2:1 plane, `plane` is 2 and `texture` is 1, so Fit gives
    // `TilingRatioX` 2. On a 1:2 plane it gives `TilingRatioY` 0.5.
    if (fillMode == FillModeEnum::Fit) {
        if (planeIsWider) return {.TilingRatioX = planeOverTexture};
        return {.TilingRatioY = planeOverTexture};
    }
    if (fillMode == FillModeEnum::Fill) {
        // The offset is half of what the ratio leaves over, which centres the part: a square
        // texture on a 2:1 plane gives ratio 0.5 and offset 0.25.
        if (planeIsWider) return {.TilingRatioY = textureOverPlane, .OffsetY = (1 - textureOverPlane) * 0.5f};
        return {.TilingRatioX = textureOverPlane};
    }
    // `None` keeps the defaults: ratios of 1 and no offset.
    return {};
}

AspectRatioContainer MediaDisplayHelper::CalculateAspectRatio(float imageWidth, float imageHeight) {
    const float ratio = imageWidth / imageHeight;
    // An image of 200 by 100 gives `AspectRatioY` 2 and `OffsetY` -0.5. Square and upright images
    // get the defaults below, whose offsets are 1 and not 0.
    if (imageWidth > imageHeight) return {1, ratio, 0, (1 - ratio) * 0.5f};
    return {};
}

}  // namespace atrium::model
