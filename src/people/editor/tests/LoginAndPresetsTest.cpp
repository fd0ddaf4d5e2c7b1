/*
 * Runs the login panel, the alert panel and the preset picker on simulated time. Requests to the
 * back end are counted by method and path, which shows what was sent, how often and for which
 * identity. The login cases start in the login scene and watch for the editor scene to be loaded
 * next to it; the others open the editor directly. A click only starts the work, so its outcome is
 * checked after time has run.
 */
#include "foundation/view/analytics/Analytics.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/tests/EditorFixture.h"
#include "people/editor/ui/LogInCanvas.h"
#include "platform/base/App.h"
#include "platform/base/Preferences.h"

namespace atrium::editor::test {
namespace {

using avatar_api::AvatarApiFacade;

class EditorLogin : public EditorScene {
protected:
    LogInCanvas& Login() {
        Open("AvatarEditorLogin");
        return *LogInCanvas::Instance();
    }
    // Clicks without running time, so the caller decides how long to wait and can click again
    // while the request is still open.
    void Press(LogInCanvas& login, const std::string& password) {
        login.userNameInputField->SetText("hana@atrium.example");
        login.passWordInputField->SetText(password);
        login.LoginButtonClick();
    }
    // Counts the loaded scenes instead of asking whether there is one, so that a second load would
    // show.
    static size_t EditorScenes() {
        size_t count = 0;
        for (const Ref<scene::Scene>& scene : scene::LoadedScenes()) count += scene->Name() == "AvatarEditor";
        return count;
    }
};

TEST_F(EditorLogin, AWrongPasscodeShowsTheAnswerAndTheRightOneLoadsTheEditorOnce) {
    LogInCanvas& login = Login();
    Press(login, "wrong");
    sim.Run(1s);
    // rfind with position 0 tests for a prefix. The size check after it asks for more text behind
    // that prefix.
    EXPECT_EQ(login.errorMessageText->text.rfind("E-Mail or passcode wrong!\n", 0), 0u);
    EXPECT_GT(login.errorMessageText->text.size(), std::string("E-Mail or passcode wrong!\n").size());
    EXPECT_EQ(EditorScenes(), 0u);

    Press(login, "demo-hana");
    // A second click before any time has run. Both clicks send a request, which with the wrong
    // passcode makes three, yet the editor is loaded once.
    login.LoginButtonClick();
    sim.Run(2s);
    EXPECT_EQ(login.errorMessageText->text, "SUCCESS!");
    EXPECT_EQ(Count("POST /auth/login"), 3u);
    login.LoginButtonClick();
    sim.Run(2s);
    EXPECT_EQ(EditorScenes(), 1u);
    EXPECT_EQ(scene::FindAll<AppHandler>().size(), 1u);
    // Without remember-me the panel stays, and the token ends with the editor.
    EXPECT_TRUE(login.loginCanvasObj->IsActiveSelf());
    EXPECT_TRUE(AvatarApiFacade::StoredToken());
    // The stored token is there while the editor runs; quitting is what removes the setting.
    App::Current().Quit();
    sim.Run(100ms);
    EXPECT_FALSE(Preferences::Current().Has(AvatarApiFacade::TokenSettingKey()));
}

TEST_F(EditorLogin, ARememberedLoginSkipsTheForm) {
    LogInCanvas& login = Login();
    // Switched on before the click, so that this login is made with it.
    login.rememberToggle->SetOn(true);
    Press(login, "demo-hana");
    sim.Run(2s);
    EXPECT_FALSE(login.loginCanvasObj->IsActiveSelf());
    const std::string token = AvatarApiFacade::StoredToken().value();
    // The setting must not contain the token in plain text, although StoredToken gives it back
    // readable.
    EXPECT_EQ(Preferences::Current().GetText(AvatarApiFacade::TokenSettingKey()).find(token), std::string::npos);

    scene::LoadScene("AvatarEditorLogin");
    sim.Run(2s);
    // Fetched anew, because the scene has been loaded again. The login count stays at one: the
    // second visit succeeds without sending the form.
    LogInCanvas& again = *LogInCanvas::Instance();
    EXPECT_TRUE(again.rememberToggle->IsOn());
    EXPECT_EQ(again.errorMessageText->text, "SUCCESS!");
    EXPECT_EQ(Count("POST /auth/login"), 1u);
    EXPECT_EQ(EditorScenes(), 1u);
}

// Alerts do not queue: the second replaces the first, and a single Ok closes the panel without
// bringing the first back.
TEST_F(EditorScene, AlertsShowOneAtATimeUntilOk) {
    Open();
    ErrorHandler& alerts = *ErrorHandler::Instance();
    EXPECT_FALSE(alerts.IsShown());
    alerts.InvokeError("first", ErrorHandler::AlertCategory::Error);
    alerts.InvokeError("second", ErrorHandler::AlertCategory::SystemError);
    EXPECT_EQ(alerts.alertText->text, "second");
    EXPECT_EQ(alerts.alertTitle->text, "System Error");
    alerts.okButton->OnClick();
    EXPECT_FALSE(alerts.IsShown());
}

class PresetPicker : public EditorScene {
protected:
    AvatarPresetSelector& Picker() {
        Open();
        LogIn();
        // Builds a bare picker whose references are filled in before time runs, then gives it 100
        // ms to start.
        scene::Node& node = scene::Build("Picker", [](scene::Node& root) {
            auto& picker = root.Add<AvatarPresetSelector>();
            picker.container = root.AddChild("Tiles");
            picker.buttonSave = root.AddChild("Save");
            picker.buttonScrollRight = root.AddChild("Right");
        });
        sim.Run(100ms);
        return *node.Get<AvatarPresetSelector>();
    }
};

TEST_F(PresetPicker, PagesOfNineFilteredByGender) {
    AvatarPresetSelector& picker = Picker();
    picker.Show();
    sim.Run(1s);
    EXPECT_EQ(picker.CurrentFilter(), "f");
    ASSERT_GE(picker.Tiles().size(), 9u);
    for (const auto& tile : picker.Tiles()) EXPECT_EQ(tile->preset.gender, "f");
    // Choosing the filter that is already set clears it, so the tiles of every gender come back.
    picker.FilterByGender("f");
    EXPECT_EQ(picker.CurrentFilter(), "");
    const size_t all = picker.Tiles().size();
    ASSERT_GE(all, 19u);
    // Adding 8 rounds the division up: 19 tiles give 27 / 9 = 3 pages, where 18 would give 2.
    EXPECT_EQ(picker.PageCount(), int((all + 8) / 9));
    EXPECT_TRUE(picker.buttonScrollRight->IsActiveSelf());
    // Scrolls further than there are pages. With three pages it asks four times and must stop on
    // page 2, the last one.
    for (int page = 0; page < picker.PageCount() + 1; ++page) picker.Scroll(1);
    EXPECT_EQ(picker.CurrentPage(), picker.PageCount() - 1);
    EXPECT_FALSE(picker.buttonScrollRight->IsActiveSelf());
    sim.Run(500ms);
    int shown = 0;
    for (const auto& tile : picker.Tiles()) shown += tile->GetNode().IsActiveSelf();
    // Tiles of other pages still exist but are inactive. Of 19 tiles, the third page shows 19 - 18
    // = 1.
    EXPECT_EQ(shown, int(all) - 9 * (picker.PageCount() - 1));
}

TEST_F(PresetPicker, ClosingPutsTheEarlierLookBackAndSavingFillsTheCurrentIdentity) {
    AvatarPresetSelector& picker = Picker();
    AvatarApiHandler& api = *AvatarApiHandler::Instance();
    sim.Await(api.GetIdentityAll());
    // A name to recognise the earlier look by: selecting a preset overwrites it, and closing has
    // to restore it.
    JsonHandler::Instance()->currentAvatarObj.name = "Before";
    picker.Show();
    sim.Run(1s);
    sim.Await(picker.Select(picker.Tiles().front()->preset));
    EXPECT_EQ(JsonHandler::Instance()->currentAvatarObj.name, picker.Tiles().front()->preset.name);
    picker.Close(true);
    EXPECT_EQ(JsonHandler::Instance()->currentAvatarObj.name, "Before");

    // The first identity is being edited: it takes the preset, not the last one of the list. Only a user logged in
    // to the main back end stores it.
    LogInMain();
    // The two must differ for the counts below to hold, so the user needs at least two identities.
    const std::string first = api.identityUidList.at(0).uid, last = api.identityUidList.back().uid;
    JsonHandler::Instance()->currentAvatarIdentityObj.uid = first;
    picker.Show();
    sim.Run(1s);
    sim.Await(picker.Select(picker.Tiles().front()->preset));
    // Forgets the requests made so far, so that the counts below belong to saving alone.
    calls.clear();
    picker.Save();
    sim.Run(3s);
    EXPECT_EQ(Count("PUT /avatar/identities/" + first), 1u);
    EXPECT_EQ(Count("PUT /avatar/identities/" + last), 0u);
    EXPECT_EQ(Count("POST /avatar/identities/" + first), 1u);
    EXPECT_EQ(Count("PUT /avatar/identities/latest/" + first), 1u);
    // It is the look that the next login puts on.
    EXPECT_EQ(Count("PUT /avatar/current"), 1u);
}

}  // namespace
}  // namespace atrium::editor::test
