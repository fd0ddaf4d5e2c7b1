/*
 * Makes the display components known to the scene system by name and adds the room's screen to the
 * kinds of tool that are saved. Nothing is built here: the calls only hand over types, names and a
 * builder that runs later. It has to run before anything looks up one of these components by name
 * or brings back a saved screen.
 */
#include "tools/display/Register.h"

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"
#include "tools/display/config/PictureDisplay.h"
#include "tools/display/config/ToolDisplay.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/facade/VideoSyncCorrector.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/VideoPlayerAdapter.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/template/DisplayFrame.h"
#include "tools/display/template/DisplayTemplate.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"
#include "tools/display/visibility/DisplayVisibilityController.h"
#include "tools/display/visibility/VideoLodController.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::display {

// The components are registered ahead of the saved kind, whose type `RoomDisplay` is among them,
// so the type is already known when the kind is added.
void Register() {
    using scene::RegisterComponent;
    // The name is a string of its own and doesn't follow the class. Renaming a class leaves it as
    // it was, while changing the string changes what the component is found by.
    RegisterComponent<DisplayFacade>("DisplayFacade");
    RegisterComponent<VideoSyncCorrector>("VideoSyncCorrector");
    RegisterComponent<GlobalMediaTracker>("GlobalMediaTracker");
    RegisterComponent<GroupTriggerManager>("GroupTriggerManager");
    RegisterComponent<DisplaySyncManager>("DisplaySyncManager");
    RegisterComponent<AVProPlayerAdapter>("AVProPlayerAdapter");
    RegisterComponent<VideoPlayerAdapter>("VideoPlayerAdapter");
    RegisterComponent<DisplayVisibilityController>("DisplayVisibilityController");
    RegisterComponent<VideoLodController>("VideoLodController");
    RegisterComponent<DisplayUIController>("DisplayUIController");
    RegisterComponent<DisplayWebController>("DisplayWebController");
    RegisterComponent<DisplayCoverflowController>("DisplayCoverflowController");
    RegisterComponent<DisplayFrame>("DisplayFrame");
    RegisterComponent<WebDisplayLink>("WebDisplayLink");
    RegisterComponent<ToolDisplay>("ToolDisplay");
    RegisterComponent<RoomDisplay>("RoomDisplay");
    RegisterComponent<PictureDisplay>("PictureDisplay");
    // Screens spawned into the room are saved with it, and come back with what they showed; a slot keeps its own.
    tooling::ToolKinds::Current().AddSaved<RoomDisplay>(kDisplayTemplate,
                                                        [](scene::Node& root) { BuildDisplay(root); });
}

}  // namespace atrium::display
