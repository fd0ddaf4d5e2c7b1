/*
 * Drives the avatar API handler inside a simulated editor scene and checks the requests it sends,
 * the identity list it keeps and the alerts it raises. Refusals are scripted by method and route,
 * and have to be in place before the request goes out, while the recorded calls show what was
 * really sent. Time passes only as the simulation runs, so a test can act between a request and
 * its answer. Tests on identities log in and load the list first.
 */
#include "foundation/core/encryption/AES.h"
#include "people/avatar/Avatar.h"
#include "people/editor/tests/EditorFixture.h"
#include "platform/base/Preferences.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor::test {
namespace {

using avatar_api::AvatarApiFacade;

TEST_F(EditorScene, TheMainLoginsTokenIsCopiedProtectedAndARefusedOneIsCheckedElevenTimes) {
    Answer("GET /avatar/current", 401, R"({"statusCode":401})");
    // Starts in an empty scene so that the token can be stored before the editor scene, and the
    // handler with it, exists.
    sim.Launch("device", {.scene = "Empty", .prepare = [] { scene::RegisterScene("Empty", [](scene::Node&) {}); }})
        .Use();
    Preferences::Current().Set(AvatarApiHandler::MainTokenKey(), core::AES().EncryptString("main-token"));
    scene::LoadScene("AvatarEditor");
    sim.Run(1s);
    // Kept enciphered, like the main login's, and readable only through the store.
    EXPECT_EQ(Preferences::Current().GetText(AvatarApiHandler::AvatarTokenKey()).find("main-token"), std::string::npos);
    sim.Run(10s);
    // The first check and ten retries make eleven requests, all within the 11 simulated seconds
    // since the scene was loaded. The count would go on growing if the retries had no limit.
    EXPECT_EQ(Count("GET /avatar/current"), 11u);
    EXPECT_EQ(AvatarApiHandler::Instance()->retryCount, 10);
}

TEST_F(EditorScene, WithoutATokenTheEditorWearsTheNextPublishedLookOnly) {
    Open();
    EXPECT_EQ(Count("GET /avatar/current"), 0u);
    model::AvatarLook first, second;
    first.name = "First";
    second.name = "Second";
    avatar::Avatar::Publish(first);
    avatar::Avatar::Publish(second);
    // The first look uses up the wait for a published one, so the second leaves the current avatar
    // alone.
    EXPECT_EQ(JsonHandler::Instance()->currentAvatarObj.name, "First");
}

TEST_F(EditorScene, RefusedWritesAlertAndKeepTheListsWhole) {
    ASSERT_NO_FATAL_FAILURE(OpenWithIdentities());
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    const std::string& first = firstIdentity;
    JsonHandler::Instance()->currentAvatarIdentityObj.uid = first;

    Answer("PUT /avatar/identities/" + first, 500);
    EXPECT_FALSE(sim.Await(api.UpdateIdentity(JsonHandler::Instance()->currentAvatarObj, first)));
    EXPECT_EQ(AlertText(), "Could not Update Identity:\n" + first);
    EXPECT_EQ(api.identityUidList.size(), 2u);

    // Both identity writes alert with the same text, so the first alert has to be closed or the
    // next check could pass on the old one.
    ErrorHandler::Instance()->CloseError();
    Answer("PUT /avatar/identities/latest/" + first, 500);
    EXPECT_FALSE(sim.Await(api.UpdateIdentityLatest(JsonHandler::Instance()->currentAvatarObj, first)));
    EXPECT_EQ(AlertText(), "Could not Update Identity:\n" + first);
    // After the refused write of the latest state, the handler still names this identity as
    // unsaved.
    EXPECT_EQ(api.UnsavedIdentity(), first);

    Answer("PUT /avatar/current", 500);
    EXPECT_FALSE(sim.Await(api.SetCurrent(JsonHandler::Instance()->currentAvatarObj)));
    EXPECT_EQ(AlertText(), "Could not upload current config");
}

TEST_F(EditorScene, AnIdentityStoredAsTheEditorClosesIsStillSentAndTellsNobody) {
    Open();
    LogIn();
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    sim.Await(api.GetIdentityAll());
    const std::string first = api.identityUidList.at(0).uid;
    // The user leaves the editor before the back end answers, and the answer is a refusal.
    Answer("PUT /avatar/identities/latest/" + first, 500);
    // Set only after the login and the list are through, so that just the write is held back for
    // half a second and the handler's node is gone before the answer comes.
    app->device->delay = 0.5;
    api.UpdateIdentityLatest(JsonHandler::Instance()->currentAvatarObj, first);
    api.GetNode().Destroy();
    sim.Run(3s);
    EXPECT_EQ(Count("PUT /avatar/identities/latest/" + first), 1u);
}

// Takes its arguments by value, because a coroutine's frame keeps such copies while a reference
// could outlive what it refers to.
Task<bool> AskToDelete(Ref<AvatarApiHandler> api, std::string uid) {
    co_return co_await api->DeleteIdentity(std::move(uid));
}

TEST_F(EditorScene, AWriteWhoseCallerStopsWaitingStillKeepsTheListsTrue) {
    ASSERT_NO_FATAL_FAILURE(OpenWithIdentities());
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    const std::string& first = firstIdentity;
    // The button that asked goes before the back end answers.
    app->device->delay = 0.5;
    // Cancels the outer task at once, half a second before the answer. The delete it started must
    // still finish and take the identity off the list, or the list would show one the back end no
    // longer has.
    AskToDelete(api, first).Cancel();
    sim.Run(3s);
    EXPECT_EQ(Count("DELETE /avatar/identities/" + first), 1u);
    ASSERT_EQ(api.identityUidList.size(), 1u);
    EXPECT_NE(api.identityUidList[0].uid, first);
}

TEST_F(EditorScene, OverlappingListRebuildsFillTheListOnce) {
    Open();
    LogIn();
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    int raised = 0;
    api.OnGetIdentityAll.Add([&](const model::AvatarPreset&) { ++raised; });
    // Both rebuilds are under way together. If each appended its answer to what the other left,
    // the list would hold four entries instead of two, yet both still have to raise the event.
    Task<> older = api.GetIdentityAll(), newer = api.GetIdentityAll();
    sim.RunUntil([&] { return older.IsDone() && newer.IsDone(); });
    EXPECT_EQ(api.identityUidList.size(), 2u);
    EXPECT_EQ(raised, 2);
}

TEST_F(EditorScene, TheLastIdentityIsNotDeleted) {
    Open();
    LogIn();
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    sim.Await(api.GetIdentityAll());
    // The uids are copied because the deletion changes the list they come from.
    const std::string first = api.identityUidList.at(0).uid, second = api.identityUidList.at(1).uid;
    std::vector<std::string> deleted;
    api.OnIdentityDeleted.Add([&](const std::string& uid) { deleted.push_back(uid); });
    EXPECT_TRUE(sim.Await(api.DeleteIdentity(first)));
    EXPECT_FALSE(sim.Await(api.DeleteIdentity(second)));
    EXPECT_EQ(AlertText(), "Could not Delete Identity:\n" + second);
    // The refused deletion raises no event, so listeners hear of the first identity alone.
    EXPECT_EQ(deleted, std::vector{first});
    ASSERT_EQ(api.identityUidList.size(), 1u);
    EXPECT_EQ(api.identityUidList[0].uid, second);
}

TEST_F(EditorScene, ANewIdentityIsListedWithItsPicture) {
    Open();
    LogIn();
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    sim.Await(api.GetIdentityAll());
    std::string created;
    api.OnIdentityCreated.Add([&](const std::string& uid) { created = uid; });
    // The built-in default look, the avatar as the editor builds it.
    const model::AvatarPreset& fresh = JsonHandler::Instance()->defaultAvatarObj;
    EXPECT_EQ(fresh.name, "default");
    EXPECT_FALSE(fresh.head.shapes.empty());
    EXPECT_FALSE(fresh.head.shaderElements.shaderColorElements.empty());
    sim.Await(api.NewIdentity(fresh));
    ASSERT_FALSE(created.empty());
    // The two listed identities and the new one make three, with the new one at the end.
    ASSERT_EQ(api.identityUidList.size(), 3u);
    EXPECT_EQ(api.identityUidList.back().uid, created);
    EXPECT_FALSE(api.identityUidList.back().previewUrl.empty());
    // Creating an identity also stores its latest state, once, under the uid that the event
    // reported.
    EXPECT_EQ(Count("PUT /avatar/identities/latest/" + created), 1u);
}

}  // namespace
}  // namespace atrium::editor::test
