#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/camera/CameraEditor.h"
#include "tools/room_tools/camera/CameraTemplates.h"

namespace atrium::test {
namespace {

using namespace room_tools;
using scene::Node;

TEST(Bookmarks, AreSavedWithoutNamesAndAnEmptyListIsTwoCharacters) {
    Stage stage;
    room_tools::BookmarkManager manager;
    EXPECT_EQ(manager.Serialize(), "[]");
    const auto first = manager.CreateBookmark({}, {0, 1.5f, 2}, {10, 180, 0}, "Door");
    first->KeyCode = 3;
    manager.CreateBookmark({}, {1, 1, 1}, {0, 90, 0}, "");
    const std::string json = manager.Serialize();
    EXPECT_GT(json.size(), 10u);

    const BookmarkList read = manager.Deserialize(json);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Position, Vec3(0, 1.5f, 2));
    EXPECT_EQ(read[0]->Rotation, Vec3(10, 180, 0));
    EXPECT_EQ(read[0]->KeyCode, 3);
    EXPECT_TRUE(read[0]->Name.empty());
    EXPECT_EQ(room_tools::BookmarkManager::Bookmarks().size(), 2u);

    // A stored list of another shape is refused whole.
    for (const char* bad :
         {R"([{"Position":[0,1],"Rotation":[0,0,0],"KeyCode":1}])", R"([{"Position":[0,1,2],"KeyCode":1}])",
          R"([{"Position":[0,1,2],"Rotation":"up","KeyCode":1}])", R"({"Position":[0,1,2]})"}) {
        EXPECT_THROW(manager.Deserialize(bad), ValueError) << bad;
    }

    // Removing one that is not listed raises nothing.
    int removed = 0;
    CameraBookmark stranger;
    stranger.OnRemove.Add([&] { ++removed; });
    manager.RemoveBookmark(stranger);
    EXPECT_EQ(removed, 0);
    read[1]->OnRemove.Add([&] { ++removed; });
    manager.RemoveBookmark(*read[1]);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(room_tools::BookmarkManager::Bookmarks().size(), 1u);
}

TEST(CameraEditor, ListsCamerasAndBookmarksKeepsHotKeySlotsAndRemovesItsWrapper) {
    Stage stage;
    RegisterCamera();
    Node& eye = Node::Create("Eye");
    eye.SetWorldPose({{0, 1.6f, 0}, Euler(0, 90, 0)});
    eye.tag = "MainCamera";
    eye.Add<graphics::Camera>();
    Node& first = Node::Create("First");
    BuildRoomCamera(first);
    Node& second = Node::Create("Second");
    BuildRoomCamera(second);
    stage.Step();

    // The panel takes its wrapper away at the end of the frame that made it. Moved to a stand of the test's own
    // beforehand, it lives on to be tried.
    Node& wrapper = scene::Instantiate(scene::FindTemplate(kCameraEditorTemplate));
    const Ref<Node> held = wrapper;
    Node& panel = *wrapper.Find("CameraEditor");
    Node& stand = Node::Create("Stand");
    panel.SetParent(stand);
    stage.Step();
    EXPECT_FALSE(held);
    const Ref<CameraEditorManager> editor = CameraEditorManager::Instance();
    ASSERT_TRUE(editor);
    editor->AddCamera(first.Get<VirtualCamera>());
    editor->AddCamera(second.Get<VirtualCamera>());
    editor->AddCamera(first.Get<VirtualCamera>());
    ASSERT_EQ(editor->Items().size(), 2u);
    EXPECT_TRUE(editor->Items()[1]->cameraLabel->text.find("<b>02</b>") != std::string::npos);

    const auto unkeyed = std::make_shared<CameraBookmark>();
    editor->AddBookmark(unkeyed);
    editor->AddBookmark(unkeyed);
    EXPECT_EQ(editor->Items().size(), 3u);
    EXPECT_EQ(editor->Items()[2]->cameraLabel->text, "<size=200%><b></b></size>");
    EXPECT_EQ(scene::FindAll<BookmarkVisual3D>().size(), 1u);

    // Left Control with 3 keeps the view in slot 3; again, it moves there; Left Shift with 3 takes it away.
    editor->_modifyEditorBookmark(3);
    ASSERT_EQ(editor->Items().size(), 4u);
    const std::shared_ptr<CameraBookmark> kept = editor->Items()[3]->Bookmark;
    EXPECT_EQ(kept->KeyCode, 3);
    EXPECT_NEAR(kept->Rotation.y, 90, 1e-3f);
    EXPECT_EQ(editor->Items()[3]->cameraLabel->text, "<size=200%><b>3</b></size>");
    eye.SetWorldPose({{2, 1.6f, 1}, Euler(0, 45, 0)});
    int updates = 0;
    kept->OnUpdated.Add([&] { ++updates; });
    editor->_modifyEditorBookmark(3);
    EXPECT_EQ(editor->Items().size(), 4u);
    EXPECT_EQ(kept->Position, Vec3(2, 1.6f, 1));
    EXPECT_EQ(updates, 1);
    editor->_removeEditorBookmark(3);
    editor->_removeEditorBookmark(7);
    EXPECT_EQ(editor->Items().size(), 3u);

    // The panel goes before the view of the current camera, turned with it.
    eye.SetWorldPose({{0, 1.6f, 0}, Euler(0, 90, 0)});
    editor->ToggleUi();
    EXPECT_TRUE(editor->IsVisible());
    EXPECT_LT(Distance(stand.Position(), Vec3(0.6f, 1.6f, 0)), 1e-4f);
    EXPECT_NEAR(ToEuler(stand.Rotation()).y, 90, 1e-3f);
    editor->ToggleUi();
    EXPECT_FALSE(editor->IsVisible());
    // Destroyed, it is no longer the panel.
    stand.Destroy();
    stage.Step();
    EXPECT_FALSE(CameraEditorManager::Instance());
}

TEST(CameraEditor, AddsAtMostTwoHundredLoadedBookmarksPausingAfterEveryFourth) {
    Stage stage;
    RegisterCamera();
    Node& wrapper = Node::Create("Wrapper");
    scene::Instantiate(scene::FindTemplate(kCameraEditorTemplate), {.parent = wrapper});
    const Ref<CameraEditorManager> editor = CameraEditorManager::Instance();
    ASSERT_TRUE(editor);
    BookmarkList loaded;
    for (int i = 0; i < 250; ++i) loaded.push_back(std::make_shared<CameraBookmark>());
    // Kept alive for the test: the panel would remove itself at the end of this frame.
    editor->GetNode().SetParent({});
    const Task<> adding = editor->_loadData(loaded);
    EXPECT_EQ(editor->Items().size(), 1u) << "It pauses after the first";
    stage.Run(0.06s);
    EXPECT_EQ(editor->Items().size(), 5u);
    stage.Run(5s);
    EXPECT_TRUE(adding.IsDone());
    EXPECT_EQ(editor->Items().size(), 200u);
}

}  // namespace
}  // namespace atrium::test
