#pragma once

#include "platform/scene/Node.h"

namespace atrium::editor {

/// The goods of the wardrobe's racks and of the store's.
inline constexpr const char *kGoodTemplate = "Editor/VirtualGood", *kStoreGoodTemplate = "Editor/VirtualGoodStore";

/// The goods' templates, their product models and the preview shader, registered once with the editor.
void RegisterWardrobeContent();
/// The scene "Wardrobe": the user's inventory on racks beside the editor, and the areas that bring the mirror along.
void BuildWardrobeScene(scene::Node& root);
/// The scene "Store": the catalogue on racks, to be tried on and taken into the inventory.
void BuildStoreScene(scene::Node& root);
/// What other modules add to the store's zone, such as books of its goods; each gets the zone's node.
std::vector<std::function<void(scene::Node& zone)>>& StoreSceneAdditions();
/// The stand-alone editor's surroundings: sky, sun and ground.
void BuildEnvironmentScene(scene::Node& root);
/// The stand-alone editor's first scene: its login for a headset, and the exporter's panel.
void BuildLoaderScene(scene::Node& root);

}  // namespace atrium::editor
