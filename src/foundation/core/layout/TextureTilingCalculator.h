#pragma once

#include <utility>

#include "platform/base/Math.h"

namespace atrium::core {

/// The tiling and offset that show a picture, centred, on a plane of another shape.
struct TextureTilingCalculator {
    enum class FillModeEnum {
        DefaultStretch,
        InnerFit,  ///< all of the picture shows
        OuterFit,  ///< all of the plane is covered
    };

    /// (tiling x, tiling y, offset x, offset y).
    static Vec4 TileOffsetVector4(Vec2 textureSize, Vec2 planeSize, FillModeEnum mode) {
        auto [tiling, offset] = TileOffsetTuple(textureSize, planeSize, mode);
        return {tiling, offset};
    }

    static std::pair<Vec2, Vec2> TileOffsetTuple(Vec2 textureSize, Vec2 planeSize, FillModeEnum mode) {
        float plane = planeSize.x / planeSize.y, texture = textureSize.x / textureSize.y;
        Vec2 tiling{1, 1};
        if (mode == FillModeEnum::InnerFit || mode == FillModeEnum::OuterFit) {
            bool alongX = (plane > texture) == (mode == FillModeEnum::InnerFit);
            tiling = alongX ? Vec2(plane / texture, 1) : Vec2(1, texture / plane);
        }
        return {tiling, (1.f - tiling) / 2.f};
    }
};

}  // namespace atrium::core
