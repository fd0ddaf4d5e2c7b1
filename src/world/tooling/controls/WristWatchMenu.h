#pragma once

#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::tooling {

/// The way out, behind a confirmation: from a room to the lobby, and from the lobby out of the app.
class WristWatchMenu : public scene::Component {
public:
    struct Hooks {
        /// The room is being saved and will be left: web views go blank.
        Event<> OnCleanup;
        /// Half a second before the app quits: the wardrobe saves the look.
        Event<> OnQuitting;
    };
    static Hooks& Events() { return Slot<Hooks>(); }

    Ref<widgets::MenuView> menu, buttonExitSubmenu;
    Ref<interaction::ButtonBase> buttonExit, buttonExitCancel, buttonExitAccept;

private:
    void OnStart() override;
    void _exitSession();
    Task<> _quitApplication();
};

}  // namespace atrium::tooling
