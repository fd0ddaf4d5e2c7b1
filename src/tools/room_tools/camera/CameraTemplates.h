#pragma once

#include "platform/base/Geometry.h"

namespace atrium::scene {
class Node;
}

namespace atrium::room_tools {

inline constexpr const char* kVirtualCameraTemplate = "TOOL_VirtualCamera";
inline constexpr const char* kCameraPrintTemplate = "TOOL_VirtualCamera_Print";
inline constexpr const char* kCameraEditorTemplate = "TOOL_CameraEditor";
inline constexpr const char* kCameraEditorItemTemplate = "TOOL_CameraEditor_Item";
inline constexpr const char* kBookmarkMarkerTemplate = "TOOL_CameraBookmark_Marker";

/// The hand-held camera that tool boxes hand out: a body with its lens along +z, and its buttons on the back.
void BuildVirtualCamera(scene::Node& root);
/// The same camera as the room's own, which anybody may take up: no user's, so tool boxes do not count it.
void BuildRoomCamera(scene::Node& root);
/// Gives a camera its identity in the room and its toggle for lining up on a grid.
void MakeCameraAlignable(scene::Node& root);
/// What the camera editor and the bookmarks need in a room: a wrapper for each, which they remove.
void AddCameraPanelParts(scene::Node& root);
/// A camera lying on a stand, where a scene gives it a view id and a tool id of its own; it lines up on a grid.
scene::Node& AddCameraStand(scene::Node& parent, int viewId, int toolInstanceId, Vec3 position, float yaw);
void RegisterCamera();

}  // namespace atrium::room_tools
