#include <gtest/gtest.h>

#include "platform/base/Slot.h"
#include "platform/browser/Keyboard.h"
#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"

namespace atrium::browser {
namespace {

using namespace test;

/// A keyboard, and a page with a field to type into.
class Keys : public testing::Test {
protected:
    Keys() {
        Provide<IBrowser>(std::make_shared<StandInBrowser>());
        keyboard = AddKeyboard(scene::Node::Create("Panel"), "Keyboard", {0, 1, 0});
        keyboard->extraKeys = {{"Close", "keyboard-close"}};
        keyboard->OnKeyPressed.Add([this](const std::string& key) { pressed.push_back(key); });
        page = Current().CreatePage(400, 100);
        page->LoadHtml(R"(<form action="https://site.test/find"><input id="q" name="q" autofocus></form>)");
        keyboard->SetTarget(page.get());
        // Not an ASSERT: gtest's fatal checks cannot be used in a constructor.
        EXPECT_TRUE(stage.RunUntil([&] { return keyboard->IsInitialized(); }));
        stage.Step(3);
    }

    /// Taps the key of that row that begins `units` from the left, as the keyboard lays its keys out.
    void Tap(int row, float units, float width = 1) {
        IWebPage& keys = *keyboard->Surface()->Page();
        const float height = float(keys.Height()), gap = std::max(1.f, std::round(height * 0.02f));
        const float unit = (float(keys.Width()) - gap) / 13, rowHeight = (height - gap) / 5;
        const int x = int((units + width / 2) * unit + gap / 2), y = int((float(row) + 0.5f) * rowHeight + gap / 2);
        keys.Pointer({.kind = PointerEvent::Kind::Down, .x = x, .y = y});
        keys.Pointer({.kind = PointerEvent::Kind::Up, .x = x, .y = y});
        stage.Step(3);
    }
    std::string Field() { return stage.Await(page->RunScript("document.getElementById('q').value")).AsText(); }

    Stage stage;
    Ref<Keyboard> keyboard;
    std::unique_ptr<IWebPage> page;
    std::vector<std::string> pressed;
};

TEST_F(Keys, TypeIntoTheTargetByTheirNames) {
    Tap(3, 0, 2);  // Shift
    Tap(2, 5.5f);  // h, shifted
    Tap(1, 8.5f);  // i
    Tap(3, 0, 2);  // Shift
    Tap(0, 0);     // 1, shifted
    Tap(0, 12);    // Backspace
    Tap(0, 1);     // 2
    // The owner's key takes the first 1.5 units of this row, so the space bar starts there and the
    // tap lands at 2.
    Tap(4, 1.5f);  // the space bar, after the owner's key
    EXPECT_EQ(pressed, (std::vector<std::string>{"H", "i", "!", "Backspace", "2", " "}));
    EXPECT_EQ(Field(), "Hi2 ");

    Tap(4, 0, 1.5f);  // the owner's key
    EXPECT_EQ(pressed.back(), "Close");
    EXPECT_EQ(Field(), "Hi2 ") << "it types nothing";
    std::string sent;
    page->OnLoadFailed.Add([&](const std::string& address, const std::string&) { sent = address; });
    // The field holds "Hi2 " with its last space, which the form sends as `+`.
    Tap(2, 10.5f, 3);  // Enter
    EXPECT_EQ(pressed.back(), "Enter");
    EXPECT_TRUE(stage.RunUntil([&] { return sent == "https://site.test/find?q=Hi2+"; })) << "the form, with no server";
}

TEST_F(Keys, FollowTheirPagesSizeAndTypeNowhereWithoutATarget) {
    keyboard->Surface()->SetResolution(650);
    stage.Step(3);
    // The page is half as wide as the resolution asked for: 650 gives 325. `Tap` reads the size
    // anew each time and still hits.
    ASSERT_EQ(keyboard->Surface()->Page()->Width(), 325);
    // Without a target the key is still told to listeners but typed nowhere, so the field later
    // holds "b" and not "ab".
    keyboard->SetTarget(nullptr);
    Tap(2, 0.5f);  // a
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    keyboard->SetTarget(page.get());
    keyboard->Press("b");
    EXPECT_EQ(Field(), "b");
}

}  // namespace
}  // namespace atrium::browser
