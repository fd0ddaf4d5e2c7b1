/*
 * Builds the login room of the avatar editor and puts the user in it. The builder lays out a form
 * on a canvas, hands its controls to the login components on the room node, and adds a visitor
 * node. On start the visitor finds or builds a rig and sets the play area at its own pose. It then
 * polls until an AppHandler exists and moves the play area once to the editor's place.
 */
#include "foundation/session/Startup.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/ui/LogInCanvas.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/text/TextLayout.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;

namespace {

/// The stand-alone editor is the whole app: it brings a rig, and takes the user to the mirror once the editor is in.
class StandAloneVisitor : public scene::Component {
    // Builds a rig and marks the session ready only when there is no current rig. One that is
    // already there is kept, and its session flag is left alone.
    void OnStart() override {
        if (!toolkit::Rig::Current()) {
            scene::Build("Rig", interaction::BuildRig, {GetNode()});
            session::Startup::Current().isReady = true;
        }
        // Runs for a found rig as well as a new one, so the user starts at this node's pose either
        // way.
        toolkit::Rig::PlayArea()->SetWorldPose(GetNode().WorldPose());
    }
    void OnUpdate() override {
        // The flag makes the move happen once. Without it each frame would pull the play area back
        // to the mirror.
        if (_arrived || !AppHandler::Instance()) return;
        _arrived = true;
        if (const Ref<Node> playArea = toolkit::Rig::PlayArea())
            playArea->SetWorldPose({kEditorPlace, Euler(0, kEditorYaw, 0)});
    }
    bool _arrived = false;
};

}  // namespace

void BuildEditorLoginScene(Node& root) {
    Node& room = root.AddChild("EditorLogin");
    AddDaylight(room, 50, 30);
    AddFloor(room, {6, 6});
    // The box is 1 thick with its centre at -0.5, so its top face lies at height 0, level with the
    // floor.
    physics::AddBoxCollider(room, {6, 1, 6}, {0, -0.5f, 0});
    AddWall(room, {6, 3}, {0, 0, 3});

    canvas::Canvas& canvas = canvas::AddCanvas(room, "LoginCanvas", {420, 400}, {0, 1.45f, 1.1f});
    Node& card = canvas::AddCard(canvas.GetNode()).GetNode();
    // The padding of 24 leaves 372 by 352 of the 420 by 400 canvas. The seven rows take 278 and
    // their six gaps 60, so 14 is left over.
    Node& column = canvas::AddColumn(card, "Rows", canvas::Place::Fill(24), 10).GetNode();
    canvas::AddText(column, "Title", "Avatar editor", canvas::Place::Sized({372, 34}), canvas::kHeading);
    auto& branch =
        canvas::AddDropdown(column, "Branch", {"Experimental", "Development", "Staging", "Production", "Localhost"},
                            canvas::Place::Sized({372, 36}));
    auto& user = canvas::AddTextInput(column, "EMail", "E-Mail", canvas::Place::Sized({372, 36}));
    auto& password = canvas::AddTextInput(column, "Password", "Passcode", canvas::Place::Sized({372, 36}),
                                          canvas::InputKind::Password);
    Node& options = canvas::AddRow(column, "Options", canvas::Place::Sized({372, 36})).GetNode();
    auto& remember = canvas::AddToggle(options, "Remember", "Remember me", canvas::Place::Sized({200, 36}));
    auto& visible = canvas::AddToggle(options, "ShowPasscode", "", canvas::Place::Sized({60, 36}));
    Node& shown = canvas::AddIcon(visible.GetNode(), "Shown", "eye", canvas::Place::Sized({24, 24})).GetNode();
    Node& hidden = canvas::AddIcon(visible.GetNode(), "Hidden", "eye-off", canvas::Place::Sized({24, 24})).GetNode();
    auto& button = canvas::AddButton(column, "Login", "Log in", canvas::Place::Sized({372, 40}), kTeal);
    auto& status = canvas::AddText(column, "Status", "", canvas::Place::Sized({372, 60}), {});

    auto& login = room.Add<LogInCanvas>();
    login.loginCanvasObj = canvas.GetNode();
    login.userNameInputField = user;
    login.passWordInputField = password;
    login.errorMessageText = status;
    login.rememberToggle = remember;
    login.pwVisibleToggle = visible;
    login.pwVisibleSprite = shown;
    login.pwInvisibleSprite = hidden;
    login.loginButton = button;
    login.sceneLoader = &room.Add<SceneLoader>();
    // No listener is told of this change, so the two icons are set by hand below to match the
    // toggle.
    visible.SetOn(true, canvas::Notify::No);
    shown.SetActive(true);
    hidden.SetActive(false);

    auto& keys = room.Add<LogInCanvasKeyActions>();
    keys.enterButton = button;
    keys.fields = {user, password, remember, button};
    room.Add<LoginDropDown>().dropdown = branch;
    room.AddChild("Visitor").Add<StandAloneVisitor>();
}

}  // namespace atrium::editor
