#pragma once

namespace atrium::avatar {

/// The kind of an avatar, set on each avatar template.
enum class AvatarTypeEnum {
    /// The user's own.
    Local,
    /// Another user's.
    Remote,
    /// A second copy of the user's own.
    Mirror,
    /// Loops its own pose through the pose codec.
    Dummy,
    /// The avatar editor's.
    Editor,
};

}  // namespace atrium::avatar
