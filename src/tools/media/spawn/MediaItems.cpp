/*
 * Builds the template of a media item, a grabbable picture with its display, loading label and
 * delete menu, and registers it as a saved tool together with its components. The picture for a
 * missing medium is drawn in code and registered as a resource, which the builder then loads by
 * the same name. Registration therefore has to come before the first item is built.
 */
#include "tools/media/spawn/MediaItems.h"

#include "foundation/view/scaling/CounterScale.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/spawn/MediaNodeManager.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::media {

using namespace graphics;
using scene::Node;

namespace {

// Both the registration and the builder use this name; if they differed, items would not find the
// drawn picture.
constexpr const char* kNotFoundTexture = "Media/NotFound";
/// Two hands scale a picture between these, in the item's own scale.
constexpr float kSmallest = 0.25f, kLargest = 12;
constexpr float kMenuItemSize = 0.05f;

/// A dark picture with the mark of a missing one, in the shape of a photograph.
std::shared_ptr<Texture> DrawNotFound() {
    constexpr int kWidth = 256, kHeight = 192;
    const std::shared_ptr<Texture> mark = widgets::MenuIcon("image-broken-variant");
    Image image = Image::Filled(kWidth, kHeight, theme::kControl);
    // The mark is a centred square of half the height: with 256 by 192 it is 96 wide and begins at
    // 80 from the left and 48 from the edge where y is 0.
    const int side = kHeight / 2, left = (kWidth - side) / 2, bottom = (kHeight - side) / 2;
    const ByteView mask = mark->Pixels();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Takes the nearest lower pixel of the mark. For a mark 64 wide, x = 95 gives 95 * 64
            // / 96 = 63, its last column, so the index stays inside the mask.
            const int u = x * mark->Width() / side, v = y * mark->Height() / side;
            // The mask is read as one byte per pixel: 0 leaves the background colour, 255 gives
            // the full colour of the mark, and values between blend its edges.
            const float coverage = float(mask[size_t(v * mark->Width() + u)]) / 255;
            image.Set(left + x, bottom + y, Lerp(theme::kControl, theme::kMutedText, coverage));
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image), true);
    texture->wrap = Wrap::Clamp;
    return texture;
}

void BuildMediaNodeSpawnItem(Node& root) {
    objects::AddSharedGrab(root).m_SynchronizeScale = true;
    root.Add<room::ToolInstance>().toolType = room::ToolInstance::ToolTypeEnum::Media;
    auto& scaling = root.Add<toolkit::TwoHandScale>();
    scaling.lowerLimit = kSmallest;
    scaling.upperLimit = kLargest;
    root.Add<interaction::SnapOnSpawn>();
    root.Add<room::VRParentContainer>();
    root.Add<view::TransformCounterScaleRoot>();

    // The quad takes the picture's proportions, and its collider with it.
    auto& quad = theme::AddPicture(root, "Quad", {1, 1});
    quad.receivesShadows = false;
    physics::AddBoxCollider(quad.GetNode(), {1, 1, 0.03f});
    // Added before the spawn item, whose `OnCreate` looks for the display on this node.
    auto& display = root.Add<TempMediaDisplay>();
    // Square until the picture comes, at the size by which the first resolution is chosen.
    quad.GetNode().SetLocalScale({display.blockSize, display.blockSize, 1});
    // Set slightly off the quad along z, so that the text does not lie in the picture's own plane.
    auto& loading = theme::AddLabel(root, "Loading", "", {0, 0, -0.004f},
                                    {.size = theme::kCaptionSize, .color = theme::kMutedText});
    display.quad = quad;
    display.loadingIndicator = loading;

    // This x and y hold only until a picture has loaded: `_onTextureLoaded` then moves the holder
    // to the picture's corner and keeps its z.
    Node& holder = root.AddChild("MenuHolder", {-0.1f, 0.1f, -0.01f});
    // The item's `OnCreate` may begin to resolve a picture at once, so the menu holder and the
    // fallback picture are handed over together with Add.
    auto& item = root.Add<MediaNodeSpawnItem>([&](MediaNodeSpawnItem& spawned) {
        spawned.menuContainer = holder.Add<view::TransformCounterScaleElement>();
        spawned.notFoundTexture = scene::LoadResource<Texture>(kNotFoundTexture);
    });
    widgets::MenuView& menu = widgets::AddMenu(holder, "Menu", {kMenuItemSize, 0.04f, 0}, kMenuItemSize);
    menu.isRemoteMenu = true;
    widgets::AddMenuButton(menu, "Delete", {.icon = "delete", .caption = "Delete", .color = theme::kDanger},
                           {&item, &MediaNodeSpawnItem::Delete});
}

}  // namespace

void AddMediaServices(Node& root) {
    root.AddChild("MediaNodeManager").Add<MediaNodeManager>();
}

void RegisterMediaItems() {
    scene::RegisterComponent<MediaNodeManager>("MediaNodeManager");
    scene::RegisterComponent<MediaNodeSpawnItem>("MediaNodeSpawnItem");
    scene::RegisterResource<Texture>(kNotFoundTexture, DrawNotFound);
    tooling::ToolKinds::Current().AddSaved<MediaNodeSpawnItem>(MediaNodeSpawnItem::kTemplate, BuildMediaNodeSpawnItem);
}

}  // namespace atrium::media
