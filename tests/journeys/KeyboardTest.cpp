// The keyboard lent by a screen of the studio: an address typed with shift, caps lock and the special groups opens,
// the layout key steps the layouts, another screen takes the keyboard, and its close key puts it away.

#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "tests/harness/Simulation.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/keyboard/KeyboardKey.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {
namespace {

using drawing::KeyboardController;

constexpr const char* kScreen = "Displays/Stand 1/Display";
constexpr const char* kOtherScreen = "Displays/Stand 2/Display";

class Keyboard : public testing::Test {
protected:
    Keyboard() {
        sim.network.ServeHttp("example.org", [](const net::Request&) {
            return net::Response{200, "<html><body style=\"background:#c0392b\">Example Domain</body></html>"};
        });
    }

    media::WebDisplay& Face(const char* screen) {
        return *a.At(screen).GetInChildren<media::WebDisplay>(scene::Search::All);
    }
    std::string Url() {
        return a.Ask([&] { return Face(kScreen).GetUrl(); });
    }
    KeyboardController& Keys() { return *drawing::KeyBoardSpawner::KeyboardInstance(); }
    scene::Node& Key(const std::string& code) {
        return *a.Ask([&] { return Keys().KeyNamed(code); })->GetNode().Find("Cap");
    }
    /// Straight down onto the key, as a finger types, so that it passes over no other key.
    void Tap(const std::string& code) {
        const auto [top, up] = a.Ask([&] {
            const scene::Node& key = Key(code);
            return std::pair{key.Position() + key.Up() * 0.005f, key.Up()};
        });
        a.Poke(top, -up);
        sim.Run(0.15s);
    }
    void Type(std::string_view codes) {
        for (const std::string& code : Split(codes, " ")) Tap(code);
    }
    /// A page on the screen from its panel.
    void OpenPage(const char* screen) {
        display::DisplayUIController& panel = *a.At(screen).GetInChildren<display::DisplayUIController>();
        a.StandBefore(panel.buttonWebDisplay->GetNode(), 0.4f);
        a.Poke(panel.buttonWebDisplay->GetNode());
        ASSERT_TRUE(sim.RunUntil([&] { return a.Ask([&] { return !Face(screen).GetUrl().empty(); }); }, 10s));
    }
    /// The keyboard button of the screen's own panel.
    void PressKeyboardButton(const char* screen) {
        display::DisplayUIController& panel = *a.At(screen).GetInChildren<display::DisplayUIController>();
        a.StandBefore(panel.buttonKeyboard->GetNode(), 0.4f);
        a.Poke(panel.buttonKeyboard->GetNode());
        sim.Run(0.3s);
    }

    Simulation sim;
    Client& a = sim.Enter("host", "Studio");
};

TEST_F(Keyboard, AnAddressTypedOnTheLentKeyboardOpensAndTheKeyboardGoesWhereItIsAskedFor) {
    // A opens a page on the stand's screen from its panel, and then the keyboard.
    OpenPage(kScreen);
    PressKeyboardButton(kScreen);
    ASSERT_TRUE(a.Ask([&] { return Keys().isVisible; }));
    a.StandBefore(Key("KeyG"), 0.35f);
    a.LookAt(a.Ask([&] { return Key("KeyG").Position(); }));

    std::vector<std::string> pressed;
    a.Ask([&] {
        for (const Ref<drawing::KeyboardKey>& key : Keys().GetNode().GetAllInChildren<drawing::KeyboardKey>())
            key->OnKeyPressed.Add([&](const std::string& code) { pressed.push_back(code); });
        return 0;
    });
    // The address line, cleared; the German layout puts y where z is, and the first special group digits and
    // marks on the letters.
    Tap("ClearUrl");
    Type("KeyE KeyX KeyA KeyM KeyP KeyL KeyE Period KeyO KeyR KeyG");
    Type("Fn KeyS KeyQ Fn Fn");
    // Caps lock latches the shifted group; shift held with the other hand gives it for one key.
    Type("CapsLock KeyZ CapsLock");
    const auto [shift, up] = a.Ask([&] { return std::pair{Key("ShiftLeft").Position(), Key("ShiftLeft").Up()}; });
    a.MoveFingertipTo(shift + up * 0.04f, xr::Side::Left, 0);
    a.MoveFingertipTo(shift, xr::Side::Left, 0.1f);
    sim.Run(0.1s);
    EXPECT_TRUE(a.Ask([&] { return Keys().IsShiftSet(); }));
    Tap("KeyB");
    a.RestHand(xr::Side::Left);
    sim.Run(0.2s);
    Tap("KeyC");
    EXPECT_EQ(a.Ask([&] { return Keys().GetNode().FindDeep("AddressLine")->Get<graphics::TextRenderer>()->text; }),
              "example.org/1YBc")
        << Join(pressed, " ");
    Tap("Enter");
    ASSERT_TRUE(sim.RunUntil([&] { return Url() == "https://example.org/1YBc"; }, 10s)) << Url();

    // The layout key steps the space key through the layouts.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Tap("ControlLeft");
        names.push_back(a.Ask([&] { return Keys().KeyNamed("Space")->label->text; }));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"us", "gb", "de"}));

    // Another screen's button moves the one keyboard there; its close key parks it below the floor.
    const Vec3 here = a.Ask([&] { return Keys().GetNode().Position(); });
    OpenPage(kOtherScreen);
    PressKeyboardButton(kOtherScreen);
    EXPECT_TRUE(
        a.Ask([&] { return Face(kOtherScreen).Get<media::WebDisplayKeyboard>()->IsAttachedTo(Face(kOtherScreen)); }));
    const Vec3 there = a.Ask([&] { return Keys().GetNode().Position(); });
    EXPECT_GT(Distance(here, there), 2);
    EXPECT_EQ(a.FindAll<KeyboardController>(scene::Search::All).size(), 1u);
    a.StandBefore(Key("Close"), 0.35f);
    Tap("Close");
    EXPECT_EQ(a.Ask([&] { return Keys().GetNode().Position(); }), KeyboardController::kParked);
    EXPECT_FALSE(a.Ask([&] { return Keys().isVisible; }));
}

}  // namespace
}  // namespace atrium::test
