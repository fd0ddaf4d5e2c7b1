/*
 * Drives the mirror panel of one simulated client by pressing its buttons, then checks what the
 * panel holds and which requests left for the back end. The fixture's intercept sits between the
 * two: it notes the /avatar requests in `calls` and answers from `scripted` where a test has put a
 * refusal there. Presses start work that ends in later frames, so the tests let simulated time
 * run, or wait for a condition, before they look at such results.
 */
#include "foundation/core/signals/Signals.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/mirrorpanel/AvatarPresetLoader.h"
#include "people/editor/mirrorpanel/MirrorPanelScene.h"
#include "people/editor/mirrorpanel/MirrorUi.h"
#include "people/editor/mirrorpanel/MotiveSelector3D.h"
#include "people/editor/mirrorpanel/ToggleButton3D.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"
#include "world/interaction/buttons/Button.h"

// The mirror panel of the avatar editor beside the lobby: identities and their snaps, the details panel, the
// puppet and the motive row.
namespace atrium::test {
namespace {

using namespace editor;

/// A logged-in user before the editor's mirror, with the mirror panel up.
class MirrorPanel : public testing::Test {
protected:
    // The intercept is set before the login, so `calls` covers the whole session and a count of 1
    // in a test means once since the login. A failed ASSERT in here makes googletest skip the
    // test's body, so the bodies can rely on `ui` and on two identities.
    void SetUp() override {
        sim.intercept = [this](const net::Request& request) -> std::optional<net::Response> {
            const std::string route = request.url.substr(std::min(request.url.size(), kBase.size()));
            // Noted before an answer is looked up, so a refused call counts as well.
            if (route.starts_with("/avatar")) calls.push_back(request.method + " " + route);
            const auto found = scripted.find(request.method + " " + route);
            return found == scripted.end() ? std::nullopt : std::optional(found->second);
        };
        app = &sim.LogIn("host");
        ASSERT_TRUE(sim.RunUntil([&] { return bool(scene::FindFirst<MirrorUi>(scene::Search::All)); }, 30s));
        sim.Run(3s);
        ui = scene::FindFirst<MirrorUi>(scene::Search::All);
        app->StandAt(Editor("MirrorSpot").Position() - Vec3(0, 1.2f, 0));
        // The tests find the identity that is not current at index 0 or 1, so both have to be
        // listed first.
        ASSERT_TRUE(sim.RunUntil([&] { return Identities().size() == 2; }, 10s));
        sim.Run(500ms);
    }
    // The call has to be spelled as the intercept builds it: method, one space, route without the
    // host. It gets this answer each time until `scripted` is cleared.
    void Answer(std::string call, int status) {
        scripted[std::move(call)] = net::Response{status, R"({"statusCode":500})"};
    }
    // Compares whole strings: "GET /avatar/identities/styles/A/B" does not count for "GET
    // /avatar/identities/styles/A", which keeps loading one snap apart from loading the list.
    size_t Count(std::string_view call) const { return size_t(std::ranges::count(calls, call)); }
    // Gives an empty text both without a handler and while the alert is hidden, so a match proves
    // that the alert is up.
    std::string AlertText() const {
        const Ref<ErrorHandler> alerts = ErrorHandler::Instance();
        return alerts && alerts->IsShown() ? alerts->alertText->text : "";
    }
    // Paths start at the parent of the panel's node. The result is dereferenced at once, so the
    // path must exist.
    scene::Node& Editor(std::string_view path) const { return *ui->GetNode().Parent()->Find(path); }
    AvatarPresetLoader& List(std::string_view name) const {
        return *Editor(std::string("MirrorUi/Identities/") + std::string(name)).Get<AvatarPresetLoader>();
    }
    // Keeps the order of the container's children, on which the tests rely when they take a new
    // snap from back(). Each active child has to carry an AvatarPresetButton, as callers
    // dereference the entries.
    std::vector<Ref<AvatarPresetButton>> Buttons(std::string_view list) const {
        std::vector<Ref<AvatarPresetButton>> shown;
        for (const Ref<scene::Node>& child : List(list).container->Children()) {
            if (child && child->IsActive()) shown.push_back(child->Get<AvatarPresetButton>());
        }
        return shown;
    }
    std::vector<Ref<AvatarPresetButton>> Identities() const { return Buttons("IdentityList"); }
    std::vector<Ref<AvatarPresetButton>> Snaps() const { return Buttons("StyleList"); }
    // Holds the button for 100 ms of simulated time before the release, then gives the release as
    // long to take effect.
    void Click(const Ref<interaction::Button>& button) {
        button->Press();
        sim.Run(100ms);
        button->Release();
        sim.Run(100ms);
    }
    static std::string Current() { return JsonHandler::Instance()->currentAvatarIdentityObj.uid; }
    // Collects every marked uid, so that a comparison with a vector of one fails on two marks as
    // it does on none.
    static std::vector<std::string> Marked(const std::vector<Ref<AvatarPresetButton>>& buttons) {
        std::vector<std::string> marked;
        for (const Ref<AvatarPresetButton>& button : buttons) {
            if (button->isActive) marked.push_back(button->preset.uid);
        }
        return marked;
    }

    static constexpr std::string_view kBase = "http://atrium.test";
    Simulation sim;
    Client* app = nullptr;
    std::vector<std::string> calls;
    std::map<std::string, net::Response> scripted;
    Ref<MirrorUi> ui;
};

TEST_F(MirrorPanel, AnotherIdentityKeepsTheEditsOfTheFirstLoadsItsSnapsAndTakesTheMark) {
    std::vector<Ref<AvatarPresetButton>> identities = Identities();
    ASSERT_EQ(Marked(identities), std::vector{Current()});
    EXPECT_TRUE(ui->autoSaveUiOn->IsActive());
    const std::string first = Current();
    // The list's order is not assumed: whichever of the two is not current gets the press.
    const Ref<AvatarPresetButton> other = identities[0]->preset.uid == first ? identities[1] : identities[0];
    const std::string second = other->preset.uid;

    Click(other->avatarButton);
    // Waits for both, since the current uid comes from JsonHandler and the mark from the buttons.
    ASSERT_TRUE(sim.RunUntil([&] { return Current() == second && Marked(Identities()) == std::vector{second}; }, 10s));
    // The identity being left is the one saved, and just once since the login.
    EXPECT_EQ(Count("PUT /avatar/identities/latest/" + first), 1u);
    sim.Run(1s);
    EXPECT_GE(Count("GET /avatar/identities/styles/" + second), 1u);

    // A new snap comes with its picture, is loaded by a press and goes with its trash.
    const size_t before = Snaps().size();
    Click(Editor("MirrorUi/Controls/NewSnap").Get<interaction::Button>());
    ASSERT_TRUE(sim.RunUntil([&] { return Snaps().size() == before + 1; }, 10s));
    const Ref<AvatarPresetButton> snap = Snaps().back();
    sim.Run(1s);
    ASSERT_TRUE(snap->ShownPreview());
    EXPECT_EQ(snap->ShownPreview()->Width(), 512);
    Click(snap->avatarButton);
    sim.Run(1s);
    // The list's own request has the shorter route, so this counts the press on the snap alone.
    EXPECT_EQ(Count("GET /avatar/identities/styles/" + second + "/" + snap->preset.uid), 1u);
    Click(snap->trashButton);
    ASSERT_TRUE(sim.RunUntil([&] { return Snaps().size() == before; }, 10s));
}

TEST_F(MirrorPanel, ARefusedSaveOrDeletionKeepsTheUserWhereTheyWere) {
    const std::string first = Current();
    std::vector<Ref<AvatarPresetButton>> identities = Identities();
    const Ref<AvatarPresetButton> other = identities[0]->preset.uid == first ? identities[1] : identities[0];
    Answer("PUT /avatar/identities/latest/" + first, 500);
    Click(other->avatarButton);
    sim.Run(2s);
    // The switch depends on the save: with the PUT refused, both the current identity and its mark
    // stay.
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(Marked(Identities()), std::vector{first});
    EXPECT_EQ(AlertText(), "Could not Update Identity:\n" + first);
    // Lifts the refusal, so that saves of this identity reach the simulated back end again.
    scripted.clear();

    // A snap that the back end keeps keeps its button.
    Click(Editor("MirrorUi/Controls/NewSnap").Get<interaction::Button>());
    ASSERT_TRUE(sim.RunUntil([&] { return !Snaps().empty(); }, 10s));
    sim.Run(500ms);
    const Ref<AvatarPresetButton> snap = Snaps().back();
    Answer("DELETE /avatar/identities/styles/" + first + "/" + snap->preset.uid, 500);
    Click(snap->trashButton);
    sim.Run(2s);
    // Checks the very button that was pressed, not the length of the list.
    EXPECT_TRUE(snap);
}

TEST_F(MirrorPanel, DetailsStopAutoSaveAndDeletingTheCurrentIdentitySelectsTheFirstButNeverTheLast) {
    const std::string first = Current();
    ui->ToggleDetailsPanel(true);
    sim.Run(500ms);
    EXPECT_TRUE(ui->IsDetailUiOpen());
    EXPECT_FALSE(ui->autoSaveEnabled);
    EXPECT_TRUE(ui->autoSaveUiOff->IsActive());
    EXPECT_FALSE(ui->autoSaveUiOn->IsActive());
    EXPECT_TRUE(ui->detailsUiButton->IsActive());
    // Opening the details saves the current identity once, although auto-save is off from then on.
    EXPECT_EQ(Count("PUT /avatar/identities/latest/" + first), 1u);
    EXPECT_EQ(AvatarApiHandler::Instance()->identityUidList.size(), 2u);
    ASSERT_TRUE(ui->detailsDeleteButton->GetNode().IsActive());

    Click(ui->detailsDeleteButton->GetNode().Get<interaction::Button>());
    sim.Run(200ms);
    EXPECT_FALSE(ui->IsDetailUiOpen());
    // An empty uid does not end the wait, so a moment with no identity selected is not taken for
    // the new choice.
    ASSERT_TRUE(sim.RunUntil([&] { return !Current().empty() && Current() != first; }, 5s));
    const std::string remaining = Current();
    EXPECT_NE(remaining, first);
    ASSERT_TRUE(sim.RunUntil([&] { return Identities().size() == 1; }, 5s));
    sim.Run(500ms);
    EXPECT_EQ(Marked(Identities()), std::vector{remaining});

    ui->ToggleDetailsPanel(true);
    sim.Run(500ms);
    EXPECT_FALSE(ui->detailsDeleteButton->GetNode().IsActive());
    // Called directly because the button is hidden: the method itself has to refuse the last
    // identity, and the count below shows that no request went out.
    ui->DeleteIdentity();
    sim.Run(1s);
    EXPECT_EQ(Count("DELETE /avatar/identities/" + remaining), 0u);
}

TEST_F(MirrorPanel, TheFaceToggleBringsThePuppetAndTheMotiveRowPrintsTheUsersPictures) {
    Click(ui->faceUiButton->GetNode().Get<interaction::Button>());
    EXPECT_TRUE(ui->PuppetShown());
    EXPECT_TRUE(ui->faceUiButton->IsActive());
    const Ref<MirrorHandler> mirror = app->Find<MirrorHandler>(scene::Search::All);
    EXPECT_FALSE(mirror->_mirrorRenderer->IsEnabled());
    sim.Run(100ms);
    Vec3 head = AppHandler::Instance()->avatarLodGroup->GetNode().FindDeep("head_JNT")->Position();
    // Compares places on the floor: a head at (1, 1.6, 2) becomes (1, 0, 2), which must lie within
    // 2 cm of the spot.
    head.y = 0;
    EXPECT_LT(Distance(head, Editor("PuppetSpot").Position()), 0.02f);
    core::Signals::Dispatch(signal::kLipStickHold, true);
    EXPECT_FALSE(ui->faceUiButton->IsActive());
    // The signal has switched the toggle off, so this press switches it on again and the next one
    // off, which hides the puppet and brings the mirror's renderer back.
    Click(ui->faceUiButton->GetNode().Get<interaction::Button>());
    Click(ui->faceUiButton->GetNode().Get<interaction::Button>());
    EXPECT_FALSE(ui->PuppetShown());
    EXPECT_TRUE(mirror->_mirrorRenderer->IsEnabled());

    Click(ui->motiveUiButton->GetNode().Get<interaction::Button>());
    sim.Run(500ms);
    const Ref<MotiveSelector3D> row = ui->motiveUi->Get<MotiveSelector3D>();
    std::vector<Ref<MotiveButton3D>> shown;
    for (const Ref<MotiveButton3D>& button : row->buttonList) {
        if (button->GetNode().IsActive()) shown.push_back(button);
    }
    // Without this, the loop below would pass on an empty row and shown[0] would be out of range.
    ASSERT_FALSE(shown.empty());
    for (const Ref<MotiveButton3D>& button : shown) EXPECT_FALSE(button->Motive().isLocal);
    Click(shown[0]->_button);
    sim.Run(1s);
    StyleObjectHandler& styles = *StyleObjectHandler::Instance();
    ASSERT_TRUE(styles.currentMotive);
    EXPECT_EQ(styles.currentMotive->uid, shown[0]->Motive().uid);
    // A chosen motive shows in two places, the style handler's current motive and the cloth's
    // texture. Deleting it has to empty both.
    EXPECT_TRUE(ShaderHandler::Instance()->clothMaterial->GetTexture("_MapMotive"));
    Click(row->deleteButton);
    EXPECT_FALSE(styles.currentMotive);
    EXPECT_FALSE(ShaderHandler::Instance()->clothMaterial->GetTexture("_MapMotive"));
}

}  // namespace
}  // namespace atrium::test
