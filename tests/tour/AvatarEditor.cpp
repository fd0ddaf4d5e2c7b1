// The avatar editor beside the lobby: its mirror with the user's saved look, the copy beside it, the sign on the way,
// an alert, and the stand-alone editor's login.

#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/ui/LogInCanvas.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

// Goes through three clients of one simulation: a logged-in host who walks round the editor, then
// a viewer and a login desk launched straight into scenes of their own. The host's shots build on
// one another, as each starts from the place and the panels that the last one left.
void AvatarEditor(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.LogIn("host");
    // The editor's handler may come up some time after the login, and the objects looked up below
    // belong to the editor.
    sim.RunUntil([&] { return host.Ask([] { return bool(editor::AppHandler::Instance()); }); });
    host.LookAt(host.At("AvatarEditorSign").Position() + Vec3(0, 1.4f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("sign"));
    const Vec3 spot = editor::kEditorPlace;
    const Vec3 mirror = host.At("AvatarEditor/Mirror").Position();
    // A twentieth of the way from the editor's place to the mirror: 0.1 m if they are 2 m apart.
    // The minus sign further down steps back from the mirror instead, by 0.6 m at that distance.
    host.StandAt(spot + (mirror - spot) * 0.05f);
    host.LookAt(mirror + Vec3(0, 1.45f, 0));
    host.Wait(4);
    host.Screenshot(album.Next("mirror"));
    host.StandAt(spot - (mirror - spot) * 0.3f);
    // The head joint is looked up at this moment, inside the client, so the aim follows the
    // avatar's actual height. Aiming 0.35 m lower brings in more of the body.
    host.LookAt(host.Ask([&] {
        return host.At("AvatarEditor/LocalAvatarEditor/AvatarVR").FindDeep("head_JNT")->Position();
    }) - Vec3(0, 0.35f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("copy"));
    host.StandBefore(host.At("AvatarEditor/PresetPicker"), 0.9f);
    host.Poke("AvatarEditor/PresetPicker/Show");
    host.Wait(3);
    host.LookAt(host.At("AvatarEditor/PresetPicker").Position());
    host.Screenshot(album.Next("presets"));
    // Closes the picker again, so that it doesn't stay open for the alert's picture.
    host.Poke("AvatarEditor/PresetPicker/Close");
    host.StandAt(spot + (mirror - spot) * 0.05f);
    // Raises the error directly, so the alert appears without an upload having to fail.
    host.Ask([] {
        editor::ErrorHandler::Instance()->InvokeError("Could not upload current config",
                                                      editor::ErrorHandler::AlertCategory::Error);
    });
    host.LookAt(host.At("AvatarEditor/AlertPanel").Position());
    host.Wait(1);
    host.Screenshot(album.Next("alert"));

    // The make-up table.
    host.StandBefore(host.At("AvatarEditor/MakeupTable/Title"), 0.7f);
    // Stands by the title but looks at the swatch, which sets the middle of the picture.
    host.LookAt(host.At("AvatarEditor/MakeupTable/KeySwatch").Position());
    host.Wait(1);
    host.Screenshot(album.Next("makeup-table"));

    test::Client& viewer = sim.Launch("viewer", {.scene = "AvatarEditor 2D Viewer"});
    // Ask gives back the login's task, and Await runs the simulation until it is done. The facade
    // must be initialized before Login, which the check does unless the scene already has.
    sim.Await(viewer.Ask([] {
        if (!avatar_api::AvatarApiFacade::IsInitialized()) avatar_api::AvatarApiFacade::Init();
        return avatar_api::AvatarApiFacade::Login("hana@atrium.example", "demo-hana");
    }));
    viewer.Wait(6);
    viewer.Ask([] {
        // Without a handler the press is left out, and the picture is taken all the same.
        if (const Ref<editor::AppHandler> app = editor::AppHandler::Instance()) app->MenuButtonPressed("Face");
        return 0;
    });
    viewer.Wait(1);
    viewer.Screenshot(album.Next("desktop-viewer"));

    test::Client& desk = sim.Launch("desk", {.scene = "AvatarEditorLogin"});
    desk.Wait(1);
    desk.LookAt(desk.At("EditorLogin/LoginCanvas").Position());
    // Fills in the form and calls the button's handler directly, with a password meant to be
    // refused.
    desk.Ask([] {
        const Ref<editor::LogInCanvas> login = editor::LogInCanvas::Instance();
        login->userNameInputField->SetText("hana@atrium.example");
        login->passWordInputField->SetText("wrong");
        login->LoginButtonClick();
    });
    // Gives the refusal time to come back and show before the picture.
    desk.Wait(2);
    desk.Screenshot(album.Next("login-refused"));
}

}  // namespace atrium::tour
