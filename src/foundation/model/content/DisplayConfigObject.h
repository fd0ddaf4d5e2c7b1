#pragma once

#include <string>

#include "foundation/model/Record.h"

namespace atrium::model {

/// The size and trimmings of a display: a preset, or values set by hand.
struct DisplayConfigObject {
    std::string presetId, name, uid;
    float scaleX = 6.405f, scaleY = 3.604f, offsetX = 0, offsetY = 2.322f, offsetZ = 0.16f, toolOffsetY = 0.5f;
    bool showFrame = true, showShadow = true, showTools = true, showLaser = false;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
