/*
 * Builds a screen's whole node tree in code and wires its components together. The order runs from
 * the parts to the whole: surface, frame and sound, then the players that draw on that surface,
 * then the managers, then the facade that holds them, and last the helpers and the panel that need
 * the facade. Most references are set in the callback given to `Add`, so a part has to exist
 * before the one that refers to it.
 */
#include "tools/display/template/DisplayTemplate.h"

#include "foundation/rendering/occlusion/Occludable.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/config/ToolDisplay.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/facade/VideoSyncCorrector.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayPanel.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/ImagePlayerAdapter.h"
#include "tools/display/players/VideoPlayerAdapter.h"
#include "tools/display/players/WebPlayerAdapter.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/template/DisplayFrame.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"
#include "tools/display/visibility/DisplayVisibilityController.h"
#include "tools/display/visibility/VideoLodController.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/status/Indicators.h"

namespace atrium::display {

using namespace graphics;
using scene::Node;

namespace {

/// The surface: a quad of unit size, scaled to the screen's, that shows its picture unlit through "_MainTex".
MeshRenderer& AddSurface(Node& root) {
    // The picture is black until something else is put in.
    auto& surface = graphics::AddMesh(root.AddChild("Surface"), shapes::Quad({1, 1}),
                                      Material::Create(shader::kUnlit, kWhite, Texture::Black()));
    surface.castsShadows = false;
    return surface;
}

DisplayFrame& AddFrame(Node& root) {
    Node& frame = root.AddChild("Frame");
    return frame.Add<DisplayFrame>([&](DisplayFrame& made) {
        // `DisplayFrame::_place` finds each bar by its index, so these names must stay in this
        // order.
        for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
            // Width and height are 1 because `_place` sets them by scale; it leaves z at 1, so the
            // depth stays 0.03.
            made.bars.push_back(
                theme::AddShape(frame, name, shapes::Box({1, 1, 0.03f}), theme::Matte(theme::kCharcoal)).GetNode());
        }
        auto& shadow =
            theme::AddShape(frame, "Shadow", shapes::Quad({1, 1}), theme::Translucent(Color{0, 0, 0, 0.28f}));
        // The quad is itself the painted shadow, so it must not cast another.
        shadow.castsShadows = false;
        made.shadow = shadow.GetNode();
    });
}

// Borrows the node and the pictures of the ready-made spinner, and puts the display's own
// indicator in place of its component.
DisplayLoadingIndicator& AddLoadingSign(Node& root, MeshRenderer& surface) {
    widgets::LoadingIndicator& spinner = widgets::AddLoadingIndicator(root, {0, 0, -0.02f}, 0.16f);
    Node& node = spinner.GetNode();
    // Node and pictures are taken before `DestroyNow`, since `spinner` can't be used after it. The
    // node itself outlives the component and carries the new sign.
    auto pictures = spinner.loadingTextures;
    spinner.DestroyNow();
    auto& sign = node.Add<DisplayLoadingIndicator>([&](DisplayLoadingIndicator& sign) {
        sign.loadingTextures = std::move(pictures);
        sign.display = surface;
    });
    // It turns only while something loads: a screen that was given nothing stays still.
    node.SetActive(false);
    return sign;
}

/// A presenter's pointer that lies below the panel: a slim steel body with a red tip.
Node& AddLaserPointer(Node& toolBar) {
    // The quarter turn about z lays the pointer, built along y, on its side. The tip's 0.08 is
    // half the body's length plus half its own, 0.075 + 0.005, so the two just touch.
    Node& pointer = toolBar.AddChild("Laser Pointer", {0.28f, -0.04f, -0.03f}, Euler(0, 0, 90));
    theme::AddShape(pointer, "Body", shapes::Cylinder(0.009f, 0.15f), theme::Metal(theme::kCharcoal));
    theme::AddShape(pointer, "Tip", shapes::Cylinder(0.006f, 0.01f), theme::Flat(theme::kDanger), {0, 0.08f, 0});
    return pointer;
}

}  // namespace

// Call it once for a root: each call adds a full set of children and components. The returned
// facade belongs to the root's node.
DisplayFacade& BuildDisplay(Node& root, const DisplayOptions& options) {
    // An id of 0 marks a screen that users spawn; the `ToolDisplay` step below tests the same
    // value.
    root.Add<relay::View>([&](relay::View& view) { view.sceneId = options.sceneViewId; });
    MeshRenderer& surface = AddSurface(root);
    // It lies just behind the surface, in front of the frame's shadow at 0.012, and starts hidden.
    // The facade gets it as `screenBackdrop`.
    MeshRenderer& backdrop = theme::AddPicture(root, "Backdrop", {1, 1}, Texture::Grey(), {0, 0, 0.004f});
    backdrop.GetNode().SetActive(false);
    DisplayFrame& frame = AddFrame(root);
    frame.SetShadowEnabled(options.shadow);
    DisplayLoadingIndicator& loading = AddLoadingSign(root, surface);

    // One source serves both video adapters below, so the sound comes from the same place
    // whichever of them plays.
    auto& sound = root.AddChild("Sound").Add<audio::AudioSource>([](audio::AudioSource& source) {
        source.spatialBlend = 1;
        source.minDistance = 2;
        source.maxDistance = 25;
    });

    // The players.
    Node& players = root.AddChild("Players");
    // Each video adapter sits on the node of the player it drives. All adapters that take a
    // `renderTarget` share the one surface.
    auto& clips = players.AddChild("Clip").Add<video::ClipPlayer>();
    auto& clipAdapter = clips.GetNode().Add<AVProPlayerAdapter>([&](AVProPlayerAdapter& adapter) {
        adapter.mediaPlayer = clips;
        adapter.audioSource = sound;
        adapter.renderTarget = surface;
    });
    auto& frames = players.AddChild("Frames").Add<video::FramePlayer>();
    auto& frameAdapter = frames.GetNode().Add<VideoPlayerAdapter>([&](VideoPlayerAdapter& adapter) {
        adapter.videoPlayer = frames;
        adapter.audioSource = sound;
        adapter.renderTarget = surface;
    });
    auto& pictures = players.AddChild("Pictures").Add<ImagePlayerAdapter>([&](ImagePlayerAdapter& adapter) {
        adapter.renderTarget = surface;
    });

    // Beside the screen's lower right corner, wherever its shape puts that: the panel and the laser pointer.
    Node& toolBar = root.AddChild("Tool Bar");
    Node& laser = AddLaserPointer(toolBar);

    // A little in front of the surface, so that a page covers the picture, yet behind the loading
    // sign at -0.02.
    Node& webFaces = root.AddChild("Web", {0, 0, -0.003f});
    media::WebDisplay& web = media::AddWebDisplayFace(webFaces, options.size);
    media::AddWebStreamFace(webFaces, options.size);
    // Surface and backdrop are unit quads and go in together as `displays`. The shadow option is
    // given here as well as to the frame above, so that both start out agreeing.
    auto& config = root.Add<DisplayConfig>([&](DisplayConfig& made) {
        made.size = options.size;
        made.displays = {surface.GetNode(), backdrop.GetNode()};
        made.frame = frame;
        made.showShadow = options.shadow;
        made.tools = toolBar;
        made.laserPointer = laser;
    });
    // The config has to be there first: the link's `OnCreate` subscribes to size changes only if
    // `displayConfig` is set.
    auto& link = webFaces.Add<WebDisplayLink>([&](WebDisplayLink& made) {
        made.webDisplay = web;
        made.displayConfig = config;
    });
    // Page commands go through the link, while the container is the node of the web face itself.
    auto& pages = players.AddChild("Pages").Add<WebPlayerAdapter>([&](WebPlayerAdapter& adapter) {
        adapter.webDisplay = link;
        adapter.webViewContainer = web.GetNode();
    });

    auto& media = root.Add<MediaManager>([&](MediaManager& manager) {
        // Both video players are wired, and this value names the one to start with: `avProPlayer`
        // is the adapter around `ClipPlayer`, `videoPlayer` the one around `FramePlayer`.
        manager.videoBackend = VideoBackend::AVPro;
        manager.videoPlayer = frameAdapter;
        manager.avProPlayer = clipAdapter;
        manager.imagePlayer = pictures;
        manager.webPlayer = pages;
        manager.loadingIndicator = loading;
    });
    auto& playback = root.Add<PlaybackManager>();
    auto& states = root.Add<DisplayStateMachine>();
    auto& tracker = root.Add<GlobalMediaTracker>();
    auto& group = root.Add<GroupTriggerManager>();
    auto& sync = root.AddChild("Sync").Add<DisplaySyncManager>();
    auto& eyes = root.AddChild("Visibility").Add<DisplayVisibilityController>();
    // The facade comes after the managers because it takes a reference to each of them.
    auto& facade = root.Add<DisplayFacade>([&](DisplayFacade& display) {
        display.stateMachine = states;
        display.mediaManager = media;
        display.playbackManager = playback;
        display.displaySyncManager = sync;
        display.globalMediaTracker = tracker;
        display.groupTriggerManager = group;
        display.displayConfig = config;
        display.webDisplay = web;
        display.displayVisibilityController = eyes;
        display.loadDefaultMediaOnStart = options.loadDefaultMedia;
        display.screenBackdrop = backdrop.GetNode();
    });
    // Facade and visibility controller refer to each other, so this half of the pair can be set
    // only now.
    eyes.displayFacade = facade;
    // The heartbeat keeps a screen in step while it is seen; out of sight, or just back in sight, it asks the master.
    root.AddChild("Sync corrector").Add<VideoSyncCorrector>([&](VideoSyncCorrector& corrector) {
        corrector.displayFacade = facade;
        // The corrector sees the controller only as an `ILoadPriorityProvider`.
        corrector.visibilityController = Ref<ILoadPriorityProvider>(&eyes);
        corrector.syncManager = sync;
    });
    // A screen that users spawn is a tool of the room, saved with it; a scene's screen is the scene's.
    if (options.sceneViewId == 0) root.Add<ToolDisplay>([&](ToolDisplay& tool) { tool.displayFacade = facade; });

    // Whether it is seen: the screen's corners and middle, wherever its shape puts them.
    root.Add<rendering::Occludable>([&](rendering::Occludable& occludable) {
        // The points are relative to the screen's middle: a 2 by 1 screen has its corners at x -1
        // and 1, y -0.5 and 0.5.
        const Vec2 half = options.size / 2.f;
        occludable.cullingPoints = {
            Vec3(0), {-half.x, -half.y, 0}, {half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}};
        // This feeds the controller that the facade and the sync corrector were given above.
        occludable.onVisibilityChange.Add(&eyes, &DisplayVisibilityController::SetVisible);
    });
    root.Add<VideoLodController>([&](VideoLodController& lod) {
        lod.displayFacade = facade;
        lod.mediaManager = media;
        lod.displayConfig = config;
    });

    // The panel takes the facade, so it is built after it. It shares the laser pointer's x of 0.28
    // on the tool bar and sits above it.
    DisplayUIController& panel = AddDisplayPanel(toolBar, facade, {0.28f, 0.2f, -0.02f});
    // They go from the panel when the workspace has no browser.
    for (const Ref<interaction::ButtonBase>& button :
         {panel.buttonKeyboard, panel.buttonPointer, panel.buttonWebDisplay, panel.buttonWebStream,
          panel.buttonWebSlideShow}) {
        // A button the panel did not make is null and is skipped. The web display was built long
        // before the panel, so its list is filled in here.
        if (button) web.webViewButtons.push_back(button->GetNode());
    }
    return facade;
}

}  // namespace atrium::display
