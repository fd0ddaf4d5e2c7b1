#pragma once

namespace atrium::model {

/// What kind of thing a networked parent or child is.
enum class VRParentObjectType { Line, Sticky, Default };

}  // namespace atrium::model
