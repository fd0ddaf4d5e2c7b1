#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "tests/stage/Stage.h"
#include "tools/media/tests/WebPages.h"
#include "tools/media/webdisplay/RoomKeyboard.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/WebViewManager.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;
using testing::ElementsAre;

/// The room's keyboard, with its field: the page's blocks, one a line.
class Keyboard final : public scene::Component, public IRoomKeyboard, public ITextPage {
public:
    void Hide() override { ++hidden; }
    ITextPage& TextPage() override { return *this; }
    void ClearPage() override { blocks.clear(); }
    void AddTextBlock() override { blocks.emplace_back(); }
    std::string* GetLastTextBlock() override { return blocks.empty() ? nullptr : &blocks.back(); }
    void AddCharToTextBlock(std::string& block, const std::string& character) override { block += character; }
    void RemoveCharFromTextBlock(std::string& block) override {
        if (!block.empty()) block.pop_back();
        if (block.empty() && &block == GetLastTextBlock()) blocks.pop_back();
    }
    void AnnouncePageChanged() override { field = blocks.empty() ? "" : blocks.back(); }

    /// Types each character, as keys pressed 0.15 s apart.
    void Type(Stage& stage, std::string_view text) {
        for (char c : text) {
            KeyPressedCharCallback(std::string(1, c));
            stage.Run(0.15s);
        }
    }

    std::vector<std::string> blocks;
    std::string field;
    int hidden = 0;

private:
    void OnCreate() override { IRoomKeyboard::Current() = this; }
};

class Keyboards : public testing::Test {
protected:
    Keyboards() {
        RegisterWebDisplays();
        Provide<browser::IBrowser>(browser);
        voice::DissonanceHandler::isRunning() = true;
        WebViewManager::IsInitialized() = true;
    }

    WebDisplay& Face(const std::string& url) {
        WebDisplay& face = AddWebDisplayFace(Node::Create("Screen"), {0.8f, 0.45f});
        face.Init(std::make_shared<model::WebNode>(url, model::MediaType::Web));
        stage.RunUntil([&] { return face.GetUrl() == url; });
        return face;
    }
    static WebPages::Page& PageOf(const WebDisplay& face) { return static_cast<WebPages::Page&>(*face.Page()); }

    Stage stage;
    std::shared_ptr<WebPages> browser = std::make_shared<WebPages>();
    Keyboard& keyboard = Node::Create("Keyboard").Add<Keyboard>();
};

TEST_F(Keyboards, MakeAnAddressOfWhatWasTyped) {
    const std::string search = "https://find.test/?q=";
    const std::pair<const char*, const char*> cases[] = {
        {"example.org", "https://example.org"},          {"atrium", "https://find.test/?q=atrium"},
        {"two words", "https://find.test/?q=two words"}, {"about:blank", "about:blank"},
        {"http://plain.test/a", "http://plain.test/a"},
    };
    for (const auto& [typed, opened] : cases) {
        const std::string text = typed;
        EXPECT_EQ(WebDisplayKeyboard::MakeValidUrl(&text, search), opened) << typed;
    }
    EXPECT_THROW(WebDisplayKeyboard::MakeValidUrl(nullptr, search), std::invalid_argument);
}

TEST_F(Keyboards, TypeIntoTheAddressLineOrThePageAndFollowTheKeyboardToAnotherScreen) {
    WebDisplay& face = Face("https://start.test/");
    WebDisplayKeyboard& binding = *face.Get<WebDisplayKeyboard>();
    binding.AttachKeyBoard(face);
    EXPECT_EQ(keyboard.field, "https://start.test/");

    // Into the page; a second key within the lock's 0.1 s is lost, but Delete and Enter never are.
    keyboard.KeyPressedCharCallback("a");
    keyboard.KeyPressedCharCallback("b");
    keyboard.DeletePressed();
    keyboard.EnterPressed();
    stage.Run(0.15s);
    keyboard.TabPressed();
    EXPECT_THAT(PageOf(face).keys, ElementsAre("a", "Backspace", "Enter", "Tab"));

    // Into the address line: cleared, typed, mended and opened as a secure page.
    stage.Run(0.15s);
    keyboard.ClearUrlPressedCallback();
    EXPECT_TRUE(binding.typeUrl);
    keyboard.Type(stage, "example.orgg");
    keyboard.DeletePressed();
    EXPECT_THAT(keyboard.blocks, ElementsAre("example.org"));
    keyboard.EnterPressed();
    EXPECT_FALSE(binding.typeUrl);
    ASSERT_TRUE(stage.RunUntil([&] { return face.GetUrl() == "https://example.org"; }));
    EXPECT_EQ(keyboard.field, "https://example.org");
    // The input key goes back to the page; Enter on an empty line presses Enter in the page.
    keyboard.InputPressedCallback();
    EXPECT_TRUE(binding.typeUrl);
    keyboard.ClearUrlPressedCallback();
    keyboard.EnterPressed();
    EXPECT_EQ(PageOf(face).keys.back(), "Enter");

    // The keyboard moves to another screen: the first one's pages no longer reach the line.
    WebDisplay& other = Face("https://other.test/");
    other.Get<WebDisplayKeyboard>()->AttachKeyBoard(other);
    EXPECT_EQ(keyboard.field, "https://other.test/");
    PageOf(face).Follow("https://start.test/moved");
    stage.Run(0.1s);
    EXPECT_EQ(keyboard.field, "https://other.test/");
    keyboard.KeyPressedCharCallback("z");
    EXPECT_EQ(PageOf(other).keys.back(), "z");

    // Hiding the first screen leaves the keyboard to the other; hiding that one puts it away.
    face.Hide();
    EXPECT_EQ(keyboard.hidden, 0);
    other.Hide();
    EXPECT_EQ(keyboard.hidden, 1);
    EXPECT_FALSE(keyboard.KeyPressedCharCallback);
}

}  // namespace
}  // namespace atrium::media
