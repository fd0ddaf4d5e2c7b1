/*
 * Builds the node trees of the media list, its tiles, highlighter, close button and grab handle in
 * code, and registers them as templates. The builders nest: the list's tree gives the tile builder
 * to its pool and the highlighter builder to `MediaList`, while the spawner gets the list, the
 * close button and the handle. Each builder makes the visible parts first and then adds the
 * component that refers to them. Sizes within a tile are in the tile's own unit, and the list
 * scales that unit to 0.18.
 */
#include "tools/media/list/MediaListPrefab.h"

#include "foundation/core/flow_list/FlowList.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaListLoader.h"
#include "tools/media/list/MediaListTestComponents.h"
#include "tools/media/list/MediaNodeElement.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::media {

using namespace graphics;
using scene::Node;

namespace {

/// The list's own measures, at unit scale: a tile's edge, and the half width of the band in which tiles stand still.
constexpr float kBlock = 0.18f, kHalfWidth = 0.5f, kZoneWidth = 0.15f, kGap = 0.05f;
/// The tiles that the pool makes ahead, and how many more it makes at a time when they run out.
constexpr int kPooledTiles = 24, kPoolStep = 8;
/// A tile's parts are measured in its own unit, which the list scales to `kBlock`.
constexpr float kTitleSize = 0.085f, kIconSize = 0.16f, kTouchDepth = 0.3f;

std::shared_ptr<Material> TileMaterial() {
    // The material itself stays white. A tile's colour and picture are set on its renderer, here
    // with `SetColor` and later through the property block of `MediaNodeElement`.
    return theme::Flat(kWhite);
}

void BuildTile(Node& root) {
    // The front is towards -z, so the card at 0.02 lies behind the quad, and the title and icons,
    // three lifts out, lie before it. At 1.08 the card leaves a rim of 0.04 around the unit tile
    // on each side.
    theme::AddCard(root, "Card", {1.08f, 1.08f}, {0, 0, 0.02f}, theme::kCard);
    auto& quad = theme::AddShape(root, "Quad", shapes::Quad(), TileMaterial(), {0, 0, -theme::kLift});
    quad.castsShadows = false;
    // `MediaNodeElement` remembers this colour as that of an empty tile and puts it back in
    // `Clear`, so it has to be set before that component is created.
    quad.SetColor(theme::kControl);
    auto& title =
        theme::AddLabel(root, "Title", "", {0, 0, -3 * theme::kLift}, {.size = kTitleSize, .box = {0.9f, 0.55f}});
    // Both icons share one place in the tile's corner; `SetMediaNode` turns on the one for the
    // file's kind and turns off the other.
    Node& icons = root.AddChild("IconCanvas", {0.38f, -0.38f, -3 * theme::kLift});
    Node& image = theme::AddIcon(icons, "ImageIcon", "image", kIconSize, {}, theme::kBrightTeal).GetNode();
    Node& video = theme::AddIcon(icons, "VideoIcon", "play-circle", kIconSize, {}, theme::kAmber).GetNode();

    // The box is deeper than the tile looks: 0.3 of the tile's unit is 0.3 × 0.18 = 0.054 in the
    // list. The highlighter's buttons have to fit into this depth.
    auto& box = physics::AddBoxCollider(root, {1, 1, kTouchDepth}).SetTrigger();
    root.Add<MediaNodeElement>([&](MediaNodeElement& element) {
        element.triggerTag = toolkit::kFingertipTag;
        element.boxCollider = box;
        element.quad = quad;
        element.titleField = title;
        element.iconCanvas = icons;
        element.imageIcon = image;
        element.videoIcon = video;
    });
    root.Add<interaction::ColliderGrabbableObject>().singleGrab = true;
    root.Add<interaction::ColliderTouchableObject>();
}

void AddHighlightButton(Node& menu, const char* label, const char* icon) {
    constexpr Vec2 kSize{0.9f, 0.24f};
    const theme::ButtonParts parts =
        theme::AddButton(menu, "ShowOnDisplay", {.label = label, .icon = icon, .size = kSize, .color = theme::kTeal});
    // As large as the visible button and 0.1 deep. It is a trigger, so a finger passes into it and
    // is reported, not pushed back.
    auto& collider = physics::AddBoxCollider(*parts.root, {kSize, 0.1f}).SetTrigger();
    parts.root->Add<MediaNodeElementHighlightButton>([&](MediaNodeElementHighlightButton& button) {
        button.triggerTag = toolkit::kFingertipTag;
        button.textField = parts.label;
        // Taken from the finished label, so that the text returns to the theme's own colour after
        // a touch.
        button.normalTextColor = parts.label->color;
        button.highlightTextColor = theme::kAmber;
        button.eventType = MediaListEventType::ShowOnDisplay;
        button.buttonCollider = collider;
        button.buttonRenderer = parts.cap;
    });
}

/// Its menus lie over the lower part of the tile, within the tile's touch box: a finger that slides from the tile onto
/// a button does not leave the tile, which would take the highlighter away.
void BuildHighlighter(Node& root) {
    // With a button of 0.9 by 0.24 by 0.1, the menu spans -0.42 to -0.18 in height, -0.45 to 0.45
    // in width and -0.11 to -0.01 in depth. The tile's box reaches 0.5 to each side and 0.15 to
    // the front, so the buttons stay inside it. Check this again when a size or an offset changes.
    constexpr Vec3 kMenu{0, -0.3f, -0.06f};
    // Lies behind the tile's card (0.03 against 0.02) and is larger, so that (1.18 - 1.08) / 2 =
    // 0.05 of it shows on each side as the highlight.
    theme::AddCard(root, "Frame", {1.18f, 1.18f}, {0, 0, 0.03f}, theme::kBrightTeal);
    Node& pictures = root.AddChild("ImageNodeMenu", kMenu);
    AddHighlightButton(pictures, "Show on screen", "monitor");
    Node& videos = root.AddChild("VideoNodeMenu", kMenu);
    // Both menus raise the same event, `ShowOnDisplay`; they differ in the label.
    AddHighlightButton(videos, "Play on screen", "monitor");
    // The menus start hidden. `Attach` turns on the one that fits the file, provided that a
    // display is attached.
    pictures.SetActive(false);
    videos.SetActive(false);
    root.Add<MediaNodeElementHighlighter>([&](MediaNodeElementHighlighter& highlighter) {
        highlighter.imageNodeMenu = pictures;
        highlighter.videoNodeMenu = videos;
    });
}

/// At the list's right edge, above the tiles.
void BuildCloseButton(Node& root) {
    // The centre is at 0.09 + 0.05 = 0.14. Half the button's side is 0.03, so its lower edge is at
    // 0.11, clear of the tiles' cards, which end at 0.0972.
    constexpr Vec3 kAbove{0.03f, kBlock / 2 + 0.05f, 0};
    constexpr float kSide = 0.06f;
    theme::AddButton(root, "Close", {.icon = "close", .size = Vec2(kSide), .color = theme::kControl, .round = true},
                     kAbove);
    physics::AddBoxCollider(root, {kSide, kSide, 0.08f}, kAbove).SetTrigger();
    root.Add<FlowListUiOVRCloseButton>().triggerTag = toolkit::kFingertipTag;
}

/// A bar under the list that carries it.
void BuildGrabHandle(Node& root) {
    // Turned by 90 degrees about z, so that the capsule's length runs along x like the box below.
    theme::AddShape(root, "Bar", shapes::Capsule(0.018f, 0.34f), theme::Glossy(theme::kAmber), {}, Euler(0, 0, 90));
    physics::AddBoxCollider(root, {0.36f, 0.05f, 0.05f});
    // Kinematic, so that the handle goes where it is moved and neither falls nor is pushed away by
    // collisions.
    physics::AddKinematicBody(root);
    root.Add<toolkit::Interactable>();
}

void BuildMediaList(Node& root) {
    auto& flow = root.Add<core::FlowList>();
    flow.SetOutLeft(-kHalfWidth);
    flow.SetOutLeftDistance(-kZoneWidth);
    // A tile and its gap take 0.18 + 0.05 = 0.23. The band of one metre holds four whole tiles (4
    // × 0.18 + 3 × 0.05 = 0.87); a fifth would need 1.10.
    flow._gapX = kGap;
    Node& pool = root.AddChild("Pool");
    auto& tiles = pool.Add<core::SimpleGameObjectPool>([](core::SimpleGameObjectPool& each) {
        each.source = {kMediaListTileTemplate, BuildTile};
        // The pool starts with 24 tiles and grows to 32, then 40, as they run out.
        each.capacity = kPooledTiles;
        each.extendBy = kPoolStep;
    });
    root.Add<MediaList>([&](MediaList& list) {
        list.blockSize = kBlock;
        list.prefabPool = tiles;
        list.elementHighlighterPrefab = {kMediaListHighlighterTemplate, BuildHighlighter};
    });
    // Has to be on the same node as `MediaList`, which its `OnCreate` looks up there.
    root.Add<MediaListLoader>();
    widgets::AddCarouselControls(root, {.height = kBlock, .handTag = toolkit::kFingertipTag});
}

}  // namespace

CoverflowSpawner& AddCoverflowSpawner(Node& node) {
    return node.Add<CoverflowSpawner>([](CoverflowSpawner& spawner) {
        spawner.mediaListPrefab = {kMediaListTemplate, BuildMediaList};
        spawner.closeButtonPrefab = {kMediaListCloseTemplate, BuildCloseButton};
        spawner.grabHandle = {kMediaListHandleTemplate, BuildGrabHandle};
    });
}

// Each template's name and builder are paired twice, here and where the template is handed to a
// pool, list or spawner. Change both places together, or the same name would stand for two
// different trees.
void RegisterMediaList() {
    using scene::RegisterComponent;
    RegisterComponent<MediaList>("MediaList");
    RegisterComponent<MediaListLoader>("MediaListLoader");
    RegisterComponent<MediaNodeElement>("MediaNodeElement");
    RegisterComponent<MediaNodeElementHighlighter>("MediaNodeElementHighlighter");
    RegisterComponent<MediaNodeElementHighlightButton>("MediaNodeElementHighlightButton");
    RegisterComponent<CoverflowSpawner>("CoverflowSpawner");
    RegisterComponent<FlowListUiOVRCloseButton>("FlowListUiOVRCloseButton");
    RegisterComponent<MediaListTestUiButton>("MediaListTestUiButton");
    RegisterComponent<TempMediaListDisplayTest>("TempMediaListDisplayTest");
    scene::RegisterTemplate(kMediaListTemplate, BuildMediaList);
    scene::RegisterTemplate(kMediaListTileTemplate, BuildTile);
    scene::RegisterTemplate(kMediaListHighlighterTemplate, BuildHighlighter);
    scene::RegisterTemplate(kMediaListCloseTemplate, BuildCloseButton);
    scene::RegisterTemplate(kMediaListHandleTemplate, BuildGrabHandle);
}

}  // namespace atrium::media
