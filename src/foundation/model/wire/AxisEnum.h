#pragma once

namespace atrium::model {

/// A direction in an object's own frame: +x, -x, +y, -y, +z, -z.
enum class AxisEnum { None, Right, Left, Up, Down, Forward, Back };

}  // namespace atrium::model
