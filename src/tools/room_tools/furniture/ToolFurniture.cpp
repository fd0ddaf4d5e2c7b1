/*
 * Registers the furniture marker components with the scene, each under a string equal to its class
 * name. The markers add no data or behaviour of their own, so a single call to this function is
 * all that they need here.
 */
#include "tools/room_tools/furniture/ToolFurniture.h"

#include "platform/scene/Resources.h"

namespace atrium::room_tools {

void RegisterFurnitureMarkers() {
    using scene::RegisterComponent;
    // A new marker needs a line of its own, since each call names just one type.
    RegisterComponent<ToolFurniture>("ToolFurniture");
    RegisterComponent<ToolFurnitureBarrier>("ToolFurnitureBarrier");
    RegisterComponent<ToolFurnitureBox>("ToolFurnitureBox");
    RegisterComponent<ToolFurnitureCounter>("ToolFurnitureCounter");
    RegisterComponent<ToolFurnitureFirePlace>("ToolFurnitureFirePlace");
    RegisterComponent<ToolFurniturePodest>("ToolFurniturePodest");
    RegisterComponent<SeatingToolFurniture>("SeatingToolFurniture");
    RegisterComponent<ToolFurnitureShelf>("ToolFurnitureShelf");
    RegisterComponent<ToolFurnitureSpeakerStand>("ToolFurnitureSpeakerStand");
    RegisterComponent<ToolFurnitureStage>("ToolFurnitureStage");
    RegisterComponent<ToolFurnitureStela>("ToolFurnitureStela");
    RegisterComponent<ToolFurnitureSunshadeas>("ToolFurnitureSunshadeas");
    RegisterComponent<ToolFurnitureTable>("ToolFurnitureTable");
    RegisterComponent<ToolFurnitureWall>("ToolFurnitureWall");
}

}  // namespace atrium::room_tools
