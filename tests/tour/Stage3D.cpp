// The 3D display at its stage slot in the studio, with a scene on it, and the billboard with its selection panel.

#include "foundation/model/media/MediaNode.h"
#include "tests/tour/Tour.h"
#include "tools/content/billboard/BillboardManager.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/ModelAssetDatabase.h"

namespace atrium::tour {

// The tour ends early, keeping the pictures taken so far, if the studio has no display or no
// billboard.
void Stage3D(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host", {}, {}, false, true);
    user.Use();
    user.StandAt({0, 0, -2.5f});
    user.LookAt({0, 0.3f, 3});
    user.Wait(1);
    user.Screenshot(album.Next("from-the-spawn-point"));

    const Ref<content::ThreeDDisplay> display = user.Find<content::ThreeDDisplay>();
    if (!display) return;
    const scene::Node& stage = display->GetNode();
    // The viewer's side is against the node's forward: a stage at z = 4 facing +z is seen from z =
    // 1.6.
    const Vec3 front = stage.Position() - stage.Forward() * 2.4f;
    user.StandAt(front);
    user.LookAt(stage.Position() + Vec3(0.5f, 0.6f, 0));
    user.Wait(2);
    user.Screenshot(album.Next("empty-with-its-scenes"));

    // The group is found by its title, and its uid is read from the database at run time instead
    // of being written here. The last group with that title wins.
    std::string showpieces;
    for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType("scenes"))
        if (group->title == "Showpieces") showpieces = group->uid;
    // Only the uid is filled in; the other fields keep their defaults.
    model::MediaNode node;
    node.Uid = showpieces;
    display->ShowMediaNode(node);
    // Time for the scene to appear before the user steps closer.
    user.Wait(4);
    user.StandAt(stage.Position() - stage.Forward() * 1.8f + stage.Right() * 0.3f);
    user.LookAt(stage.Position() + Vec3(0, 0.4f, 0));
    user.Screenshot(album.Next("showpieces"));

    const Ref<content::BillboardManager> board = user.Find<content::BillboardManager>();
    if (!board) return;
    user.Wait(3);
    const scene::Node& poster = board->GetNode();
    // The poster hangs above the floor and StandAt wants the feet, so 1.5 is taken off: a poster
    // at height 1.5 puts them at 0.
    user.StandAt(poster.Position() - poster.Forward() * 1.3f + poster.Right() * 0.25f - Vec3(0, 1.5f, 0));
    user.LookAt(poster.Position() + poster.Right() * 0.2f);
    user.Wait(1);
    user.Screenshot(album.Next("billboard"));
}

}  // namespace atrium::tour
