#pragma once

#include "platform/scene/Node.h"

namespace atrium::room_tools {

inline constexpr const char* kSpaceGridToolTemplate = "SpaceGridTool";
inline constexpr const char* kAlignableBlockTemplate = "AlignableBlock";
inline constexpr const char* kGridPointTemplate = "GridPoint";
inline constexpr const char* kUnitBoxTemplate = "GridUnitBox";

/// A tray that carries a grid: this user's active grid while its first button is on, and its settings for all.
void BuildSpaceGridTool(scene::Node& root);
/// A wooden block that can be carried, with a menu toggle for snapping onto the active grid.
void BuildAlignableBlock(scene::Node& root);
/// The menu toggle that switches a tool's snapping onto the active grid, as a one-item menu facing -z centred there.
scene::Node& AddAlignmentToggle(scene::Node& root, scene::Node& parent, Vec3 position, float size);
/// Makes a tool alignable, once: its root needs a `room::ToolInstance`, an interactable and a view; `toggleButton` may
/// be empty. Blocks, cameras, canvases and the timers that users carry use it.
void MakeAlignable(scene::Node& root, scene::Node* toggleButton);

/// A table with a grid tool and blocks to line up on it, each with its own view and tool id.
void AddGridCorner(scene::Node& root, int firstViewId, int firstToolId, Vec3 position, float yaw);

void RegisterGrids();

}  // namespace atrium::room_tools
