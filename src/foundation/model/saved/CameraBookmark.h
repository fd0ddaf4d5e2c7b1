#pragma once

#include <array>

#include "foundation/model/Record.h"

namespace atrium::model {

/// What is saved of a viewpoint of the virtual camera.
struct CameraBookmark {
    /// In the world, and in Euler angles.
    std::array<float, 3> Position{}, Rotation{};
    /// The digit key from 1 to 9, or 0.
    int KeyCode = 0;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
