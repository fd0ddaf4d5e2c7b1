/*
 * Places an instance of the classic avatar template beside a panel whose two buttons act on its
 * components. The components are fetched once, and the button actions keep references to them.
 */
#include "app/scenes/developer/AvatarExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "platform/scene/Resources.h"

namespace atrium::scenes {

using scene::Node;

void BuildOlderAvatarExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "An older avatar", {0.8f, 0.5f}, -0.45f);
    AddExhibitText(panel, "Help",
                   "Rooms built on the older avatar model still show it. Paint its nails, or give its right hand a "
                   "pose of its own: the fingertip then touches nothing.",
                   {0.7f, 0.16f}, {0, 0.05f});
    // The template is placed by a world pose, so the offset is multiplied onto the stand's own
    // pose; the avatar then turns and moves with wherever the stand is set up.
    Node& avatar =
        scene::Instantiate(scene::FindTemplate("Avatars/ClassicAvatar"),
                           {.parent = stand, .pose = stand.WorldPose() * Pose{{0.55f, 0, 0.3f}, Euler(0, 180, 0)}});
    const Ref<avatar::OculusHandTextureOverride> hands = avatar.Get<avatar::OculusHandTextureOverride>();
    const Ref<avatar::classic::ClassicAvatar> model = avatar.Get<avatar::classic::ClassicAvatar>();
    // This only switches the nails on; a second touch changes nothing.
    AddExhibitButton(panel, "Nails", "brush", {-0.21f, -0.13f}, graphics::theme::kAmber)
        .OnTouched.Add({hands.Get(), [hands] { hands->SetFingerNail(true, Color::Rgb(0xB0303C)); }});
    // Each touch flips the right hand between having a pose of its own and having none.
    AddExhibitButton(panel, "Pose", "hand-pointing-right", {0, -0.13f})
        .OnTouched.Add(
            {model.Get(), [model] { model->SetCustomPose(xr::Side::Right, !model->HasCustomPose(xr::Side::Right)); }});
}

}  // namespace atrium::scenes
