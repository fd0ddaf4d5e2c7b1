/*
 * Lays out a panel with a pad that opens a list of stored pictures and a quad that receives the
 * chosen one. A fingertip in the pad's trigger raises onClick, which asks the spawner for the list
 * and passes it the display that owns the quad. The same display also goes to the test component
 * on the quad's node, so both routes end at one place.
 */
#include "app/scenes/developer/MediaListExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/list/MediaListTestComponents.h"
#include "tools/media/pictures/TempMediaDisplay.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

void BuildMediaListExhibit(Node& stand) {
    constexpr Vec2 kPanel{2.2f, 0.46f};
    Node& panel = AddExhibitPanel(stand, "Media list", kPanel);
    AddExhibitText(panel, "About",
                   "In a workspace the pad opens its pictures above. A tile's button puts its picture on the quad.",
                   {0.9f, 0.14f}, {-0.5f, -0.02f});

    // The quad to show on, as a spawned picture has it.
    Node& shown = panel.AddChild("Shown", {0.7f, 0, -0.01f});
    // One unit square, with its size in the node's scale, so 0.2 here means 0.2 wide and high.
    auto& quad = theme::AddPicture(shown, "Quad", {1, 1}, {}, {}, 0);
    quad.GetNode().SetLocalScale({0.2f, 0.2f, 1});
    auto& display = shown.Add<media::TempMediaDisplay>([&](media::TempMediaDisplay& each) { each.quad = quad; });
    theme::AddLabel(panel, "ShownLabel", "Shown here", {0.7f, -0.16f, -theme::kLift},
                    {.size = 0.022f, .color = theme::kMutedText});

    media::CoverflowSpawner& spawner = media::AddCoverflowSpawner(panel);
    spawner.upOffset = 0.55f;
    Node& pad = panel.AddChild("Open", {0.2f, -0.05f, -0.01f});
    theme::AddButton(pad, "Cap", {.label = "Pictures", .icon = "image", .size = {0.22f, 0.08f}, .color = theme::kTeal});
    // The cap is what the visitor sees, while the click comes from this trigger. Its width and
    // height repeat the cap's and must change with them.
    physics::AddBoxCollider(pad, {0.22f, 0.08f, 0.04f}).SetTrigger();
    pad.Add<media::MediaListTestUiButton>(
           [](media::MediaListTestUiButton& button) { button.triggerTag = toolkit::kFingertipTag; })
        .onClick.Add(&spawner, [&spawner, &display] {
            spawner.ShowMediaList(media::CoverflowSpawnerType::GenericStorageImages,
                                  Ref<media::ITempMediaDisplay>(display), "images");
        });
    // Shares the node and the display with the quad above, so what this component shows lands on
    // the same quad.
    shown.Add<media::TempMediaListDisplayTest>().tempMediaDisplay = display;
}

}  // namespace atrium::scenes
