// The editor's mirror panel and its face interface: the identities beside the mirror, the puppet with its shape
// groups, the eyebrow row, and the make-up sliders that the mirror shows when the pencil is held.

#include "foundation/core/signals/Signals.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/mirrorpanel/MirrorUi.h"
#include "people/editor/mirrorpanel/ToggleButton3D.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::tour {

// The tour logs the host in without entering a room, and reaches the face interface through the
// buttons' own Press and Release instead of a poking hand. The Face control is pressed once before
// the puppet's pictures and once more after them, ahead of the make-up.
void MirrorPanel(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.LogIn("host");
    // The paths below are looked up without a check, so the panel has to exist first.
    sim.RunUntil([&] { return host.Ask([] { return bool(scene::FindFirst<editor::MirrorUi>()); }); });
    // StandAt takes the place of the feet, so a spot at height 1.2 gives 0.
    const Vec3 spot = host.At("Wardrobe/MirrorSpot").Position() - Vec3(0, 1.2f, 0);
    host.StandAt(spot);
    host.Wait(3);
    host.LookAt(host.At("Wardrobe/MirrorUi").Position());
    host.Wait(1);
    host.Screenshot(album.Next("mirror-panel"));

    // Press and Release go in two separate calls with 0.1 s between them, so that the simulation
    // runs while the button is down.
    const auto press = [&](std::string_view path) {
        host.Ask([&] { host.At(path).Get<interaction::Button>()->Press(); });
        host.Wait(0.1f);
        host.Ask([&] { host.At(path).Get<interaction::Button>()->Release(); });
        host.Wait(0.5f);
    };
    press("Wardrobe/MirrorUi/Controls/Face");
    const Vec3 face = host.Ask([&] { return host.At("AvatarEditor/MirrorAvatar").FindDeep("FaceUi")->Position(); });
    host.LookAt(face);
    host.Wait(1);
    host.Screenshot(album.Next("puppet-groups"));
    host.Ask([&] {
        host.At("AvatarEditor/MirrorAvatar")
            .FindDeep("mod_Hair")
            ->Find("GroupDot")
            ->Get<interaction::Button>()
            ->Press();
    });
    host.Wait(1);
    host.Screenshot(album.Next("puppet-eyebrows"));
    press("Wardrobe/MirrorUi/Controls/Face");
    host.Wait(1);

    // The signal alone stands for a held pencil; no pencil is picked up.
    host.Ask([] { core::Signals::Dispatch(editor::signal::kMakeupPencilHold, true); });
    host.LookAt(host.At("AvatarEditor/Mirror").Position() + Vec3(0, 1.55f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("mirror-makeup"));
}

}  // namespace atrium::tour
