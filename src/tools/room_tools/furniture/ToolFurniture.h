#pragma once

#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// Tags a location's piece of furniture with its kind. Nothing asks for them; they say what a thing is.
class ToolFurniture : public scene::Component {};
class ToolFurnitureBarrier : public ToolFurniture {};
class ToolFurnitureBox : public ToolFurniture {};
class ToolFurnitureCounter : public ToolFurniture {};
class ToolFurnitureFirePlace : public ToolFurniture {};
class ToolFurniturePodest : public ToolFurniture {};
class SeatingToolFurniture : public ToolFurniture {};
class ToolFurnitureShelf : public ToolFurniture {};
class ToolFurnitureSpeakerStand : public ToolFurniture {};
class ToolFurnitureStage : public ToolFurniture {};
class ToolFurnitureStela : public ToolFurniture {};
class ToolFurnitureSunshadeas : public ToolFurniture {};
class ToolFurnitureTable : public ToolFurniture {};
class ToolFurnitureWall : public ToolFurniture {};

void RegisterFurnitureMarkers();

}  // namespace atrium::room_tools
