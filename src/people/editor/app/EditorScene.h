#pragma once

#include "platform/scene/Node.h"

namespace atrium::editor {

/// Where the editor stands beside the lobby, and which way its mirror faces.
inline constexpr Vec3 kEditorPlace{-8.5f, 0, 1.5f};
inline constexpr float kEditorYaw = -90;

/// The scene "AvatarEditor": the mirror with the avatar and its VR copy, all handlers, the two capture cameras,
/// the alert panel and the signal panel behind F8.
void BuildAvatarEditorScene(scene::Node& root);
/// The stand-alone editor's login, which loads "AvatarEditor" once the avatar back end lets the user in.
void BuildEditorLoginScene(scene::Node& root);
/// A sign in the lobby that shows the way to the editor.
void AddEditorSign(scene::Node& parent, Vec3 position, float yaw);
/// The declaration of the editor's controls, as the app ships it.
std::string DeclarationJson();

}  // namespace atrium::editor
