/*
 * Registers the room tools' components and templates, in one unconditional run through the
 * functions of the tool groups. Two component types are registered here directly, and the others
 * are left to their group's function.
 */
#include "tools/room_tools/Register.h"

#include "platform/scene/Resources.h"
#include "tools/room_tools/archive/ToolArchiveDrawer.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/cubes/ToolBloxSpawner.h"
#include "tools/room_tools/developer/DeveloperScripts.h"
#include "tools/room_tools/frame/ToolFrameResizable.h"
#include "tools/room_tools/furniture/Furniture.h"
#include "tools/room_tools/furniture/ToolFurniture.h"
#include "tools/room_tools/grid/GridTool.h"
#include "tools/room_tools/helpers/SceneHelpers.h"
#include "tools/room_tools/helpers/Water.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "tools/room_tools/laser/LaserPointer.h"
#include "tools/room_tools/music/MusicTemplates.h"
#include "tools/room_tools/pointer/ToolDisplayPointer.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/props/WoolKnot.h"
#include "tools/room_tools/scenery/SceneProps.h"
#include "tools/room_tools/shapes/Shapes.h"
#include "tools/room_tools/tiles/LocationRoom.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"

namespace atrium::room_tools {

// A new tool group needs its call added here, as nothing in this function finds groups by itself.
// The text given to RegisterComponent is the type's registered name, so renaming a class does not
// call for changing it.
void Register() {
    scene::RegisterComponent<LocationRoom>("LocationRoom");
    RegisterShapes();
    RegisterFurniture();
    RegisterFixtures();
    RegisterToolBoxes();
    RegisterLadder();
    RegisterDisplayPointer();
    RegisterGrids();
    RegisterMusic();
    RegisterLaser();
    // Brings in the drawer's two component types, ToolArchiveDrawer and ArchiveListSpawner,
    // together with the template that builds the drawer.
    RegisterArchive();
    RegisterSmallTools();
    RegisterModelTools();
    RegisterWoolKnot();
    scene::RegisterComponent<ToolFrameResizable>("ToolFrameResizable");
    RegisterSceneProps();
    RegisterSceneHelpers();
    RegisterFurnitureMarkers();
    RegisterWater();
    RegisterDeveloperScripts();
    RegisterCamera();
    RegisterCanvas();
    RegisterCubeShelf();
}

}  // namespace atrium::room_tools
