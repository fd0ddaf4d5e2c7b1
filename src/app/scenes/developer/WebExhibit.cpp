/*
 * Runs a screen that shows a web page, a stream of one or a picture, and keeps it in step with the
 * other people in the room. A button press reaches a WebDesk method, which changes the screen here
 * and then calls the other desks through the relay view; their handlers show the same thing
 * without calling the relay again themselves. The desk's _media records what is on show, and its
 * type decides how later pages and frames are treated. ScreenKeys serves as the room's keyboard
 * when there is no other, and the build functions wire the parts together, the view before the
 * desk that requires it.
 */
#include "app/scenes/developer/WebExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/media/mirrors/CloneWebViewTexture.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/panel/BrowserPanelTemplates.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webdisplay/WebFaces.h"

namespace atrium::scenes {

using namespace graphics;
using model::MediaType;
using scene::Node;

namespace {

// The two exhibits keep separate view ids, so these must stay distinct from each other.
constexpr int kScreenView = 940, kPageCopyView = 941;
// 16:9, as 0.84 / 0.4725 = 1.78; the web face, the stream face and the picture share it, so that
// one can take another's place.
constexpr Vec2 kScreen{0.84f, 0.4725f};
constexpr Vec2 kKey{0.06f, 0.055f};
constexpr float kKeyPitch = 0.068f;
constexpr const char* kPicture = "GlobalResources/Images/display_posterframe.jpg";

// Falls back to the page under the API's base address when there is no session config or its start
// address is empty.
std::string StartPage() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (config && !config->browserStartUrl.empty()) return config->browserStartUrl;
    return model::AppConfig::ApiBaseUrlV2() + "/startscreen.html";
}

Task<> LoadPicture(Ref<MeshRenderer> picture) {
    std::shared_ptr<Texture> texture = co_await LoadStoragePicture(kPicture);
    // Tested after the wait, because the picture may have been destroyed while its texture was
    // loading.
    if (picture) picture->OwnMaterial().SetMainTexture(texture);
}

}  // namespace

// The desk.

void WebDesk::OnCreate() {
    // A page set on the component beforehand wins over the configured one.
    if (startPage.empty()) startPage = StartPage();
    _view = Require<relay::View>();
    // The names must match those in the _view->Call lines below, and the handlers' parameters the
    // arguments sent there.
    _view->Bind("RPC_ShowMedia", this, &WebDesk::_receiveMedia);
    _view->Bind("RPC_ReceiveWebUrl", this, &WebDesk::_receiveWebUrl);
    _view->Bind("RPC_ReceiveWebStreamUpdate", this, &WebDesk::_receiveStreamUpdate);
    CallEvery("status", 0, 0.25f, {this, &WebDesk::_showStatus});
}

void WebDesk::ShowStartPage() {
    // _showMedia makes a new web face, or sends the open page back to the start address if there
    // is one.
    _share(MediaType::Web, startPage);
}

void WebDesk::ShowPicture() {
    _share(MediaType::Image, kPicture);
}

void WebDesk::ToggleSync() {
    web->ToggleSynced();
}

void WebDesk::ToggleStream() {
    // Drops a press that comes too soon: after one at 10.0 s, another at 11.5 s does nothing, and
    // one at 12.0 s counts.
    if (Time::Now() < _nextToggle) return;
    _nextToggle = Time::Now() + kToggleRestSeconds;
    // The web face's node must carry a WebDisplayStream; the pointer is used without a test, here
    // and in the methods below.
    web->Get<media::WebDisplayStream>()->ToggleStream(true);
}

void WebDesk::UseKeyboard() {
    web->Get<media::WebDisplayKeyboard>()->AttachKeyBoard(web);
}

// Shows the media here first and then tells the others, whose _receiveMedia calls _showMedia and
// not _share, so that a message is not echoed round the room. The type travels as an int.
void WebDesk::_share(MediaType type, const std::string& url) {
    _showMedia(type, url);
    _view->Call(relay::Target::Others, "RPC_ShowMedia", int(type), url);
}

void WebDesk::_receiveMedia(int type, std::string url) {
    // Only the kinds that the desk shows; a picture is always its own.
    if (type == int(MediaType::Web)) return _showMedia(MediaType::Web, url);
    // The address that was sent is dropped in favour of kPicture. Types other than these two
    // change nothing.
    if (type == int(MediaType::Image)) return _showMedia(MediaType::Image, kPicture);
}

void WebDesk::_showMedia(MediaType type, const std::string& url) {
    // A page that is already open is steered to the new address instead of being built again.
    // FilePath follows it, so that CurrentMedia names the page on show.
    if (type == MediaType::Web && _media && _media->MediaType == MediaType::Web && web->Page()) {
        web->SetUrlRemote(url);
        _media->FilePath = url;
        return;
    }
    // The new media first: the faces that go may ask what the screen shows now.
    if (type == MediaType::Image) {
        _media = std::make_shared<model::ImageNode>(url, model::FileLocation::Remote);
    } else {
        _media = std::make_shared<model::WebNode>(url, MediaType::Web);
    }
    // Both faces go before one of them is set up again, so that a stream or page from before does
    // not stay in front of the new media.
    web->Hide();
    stream->Hide();
    picture->SetEnabled(type == MediaType::Image);
    if (type == MediaType::Image) {
        Run(LoadPicture(picture));
    } else {
        web->Init(_media);
    }
    OnMediaChanged(_media);
}

// Reports a page that this face has already opened, hence only the record is changed here and the
// message goes to the others. An empty address is not passed on.
void WebDesk::BroadcastWebUrlChange(const std::string& url) {
    if (url.empty()) return;
    if (_media && _media->MediaType == MediaType::Web) _media->FilePath = url;
    _view->Call(relay::Target::Others, "RPC_ReceiveWebUrl", url);
}

void WebDesk::_receiveWebUrl(std::string url) {
    // An open page is steered even while a stream is on show, but FilePath changes only for a Web
    // node: a stream's node keeps its upload path there. With a picture, or with no page, the
    // address is shown as new media.
    if (_media && _media->MediaType != MediaType::Image && web->Page()) {
        web->SetUrlRemote(url);
        if (_media->MediaType == MediaType::Web) _media->FilePath = url;
    } else {
        _showMedia(MediaType::Web, url);
    }
}

bool WebDesk::_isStreamNode() const {
    return _media && _media->MediaType == MediaType::WebStream;
}

// Called on the streaming side for a frame to be shown. Its first call turns _media into a
// WebStream node, whose path for view 12 is "0:12_" followed by UploadFile; later calls find that
// node and just send the message. Outside a room nothing happens.
void WebDesk::BroadcastWebStreamUpdate(int viewId) {
    if (!relay::Client::Current().InRoom()) return;
    if (!_isStreamNode()) {
        _media = std::make_shared<model::WebNode>(fmt::format("0:{}_{}", viewId, media::WebDisplayStream::UploadFile),
                                                  MediaType::WebStream);
        OnMediaChanged(_media);
    }
    // Goes to the sender as well, whose own handler drops it because it is the host.
    _view->Call(relay::Target::All, "RPC_ReceiveWebStreamUpdate", viewId);
}

void WebDesk::_receiveStreamUpdate(int viewId) {
    const bool isHost = web->Get<media::WebDisplayStream>()->IsHost();
    // A host keeps its live page. The time limit covers its own messages that still arrive after
    // the stream has stopped, which would otherwise bring up the stream face again.
    if (isHost || Time::Now() < _recentHostUntil) return;
    // With the stream face already reading, a message just asks for the next picture; the set-up
    // below is for the first one.
    if (_isStreamNode() && stream->Reader()) return stream->UpdateStream();
    auto node = std::make_shared<model::WebNode>(fmt::format("0:{}_{}", viewId, media::WebDisplayStream::UploadFile),
                                                 MediaType::WebStream);
    web->Hide();
    picture->SetEnabled(false);
    stream->Init(node);
    _media = node;
    OnMediaChanged(_media);
    // The first picture is asked for after 0.3 s rather than at once; messages that arrive later
    // take the short path above once a reader exists.
    CallAfter("FirstFrame", kFirstFrameSeconds, {this, [this] { stream->UpdateStream({}, true); }});
}

void WebDesk::NotifyStreamingStopped() {
    // Set before the start page is shared, so that late frames are already ignored by then. When
    // other media has replaced the stream, that media stays.
    _recentHostUntil = Time::Now() + kRecentHostSeconds;
    if (_isStreamNode()) ShowStartPage();
}

void WebDesk::_showStatus() {
    if (!status) return;
    const bool hosts = web->Get<media::WebDisplayStream>()->IsHost();
    // Asked first, because a host's _media is a WebStream node too and would otherwise be reported
    // as a colleague's stream.
    if (hosts) {
        status->text = "Streaming this page to the room.";
    } else if (_isStreamNode()) {
        status->text = "Showing a colleague's stream.";
    } else if (_media && _media->MediaType == MediaType::Image) {
        status->text = "A picture: any stream has ended.";
    } else if (web->Page()) {
        status->text = fmt::format("{}{}", web->GetUrl(), web->synced ? "  (shared)" : "");
    } else {
        status->text = "Press Web for the start page.";
    }
}

void WebDesk::ListFields(Fields& fields) {
    ATRIUM_FIELDS(web, stream, picture, status, startPage);
}

// The keyboard.

void ScreenKeys::OnCreate() {
    // Takes the place of the room's keyboard only if it is vacant, so a keyboard that is already
    // there keeps it.
    if (!media::IRoomKeyboard::Current()) media::IRoomKeyboard::Current() = this;
}

void ScreenKeys::OnDestroy() {
    // Clears the place only if this keyboard holds it; another's registration must survive.
    if (media::IRoomKeyboard::Current().Get() == this) media::IRoomKeyboard::Current() = {};
}

// The named keys go to their events, and anything else is typed as text. The names must be spelled
// as in AddKeys, or a key such as "Del" would type its own name.
void ScreenKeys::Press(const std::string& key) {
    if (key == "Enter") return EnterPressed();
    if (key == "Del") return DeletePressed();
    if (key == "Input") return InputPressedCallback();
    if (key == "Back") return GoBackPressedCallback();
    if (key == "Clear") return ClearUrlPressedCallback();
    if (key == "Tab") return TabPressed();
    if (key == "Close") return ClosePressed();
    KeyPressedCharCallback(key);
}

void ScreenKeys::Hide() {
    // Empties the display but leaves _blocks as they are; ClearPage is what drops the text.
    if (field) field->text = "";
}

void ScreenKeys::AddCharToTextBlock(std::string& block, const std::string& character) {
    block += character;
    AnnouncePageChanged();
}

void ScreenKeys::RemoveCharFromTextBlock(std::string& block) {
    if (!block.empty()) block.pop_back();
    // A last block that runs empty is removed: deleting from "a" leaves "" and takes the block
    // away. Its reference is dead from then on, so neither this method nor its caller may use it
    // again. An empty block that is not the last stays.
    if (block.empty() && &block == GetLastTextBlock()) _blocks.pop_back();
    AnnouncePageChanged();
}

void ScreenKeys::AnnouncePageChanged() {
    // Shows just the last block, or nothing when there is none.
    if (field) field->text = _blocks.empty() ? "" : _blocks.back();
}

void ScreenKeys::ListFields(Fields& fields) {
    ATRIUM_FIELDS(field);
}

// The exhibit.

namespace {

void AddKeys(Node& panel, ScreenKeys& keys, Vec2 origin) {
    const char* rows[] = {"qwertyuiop", "asdfghjkl.", "zxcvbnm:/-"};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i]; ++i) {
            const std::string key(1, rows[row][i]);
            // Keys step right and rows step down by one pitch: "d", in row 1 at place 2, lies
            // 0.136 m right of the origin and 0.068 m below it.
            const Vec2 at = origin + Vec2(float(i) * kKeyPitch, -float(row) * kKeyPitch);
            // The key is captured by value because the string ends with this pass of the loop.
            AddExhibitButton(panel, key, "", at, theme::kControl, kKey).OnTouched.Add(&keys, [&keys, key] {
                keys.Press(key);
            });
        }
    }
    const std::tuple<const char*, const char*, float> wide[] = {{"Clear", "close-circle-outline", 0},
                                                                {"Del", "backspace", 2},
                                                                {"Input", "cursor-text", 4},
                                                                {"Back", "arrow-left", 6},
                                                                {"Enter", "keyboard-return", 8}};
    for (const auto& [name, icon, column] : wide) {
        // Each wide key spans two columns, so its centre lies half a pitch past its column: Del,
        // at 2, is centred at 2.5 * 0.068 = 0.17 m.
        const Vec2 at = origin + Vec2((column + 0.5f) * kKeyPitch, -3 * kKeyPitch);
        // Through string_view the text is compared; two plain char pointers would compare
        // addresses.
        AddExhibitButton(panel, name, icon, at, std::string_view(name) == "Enter" ? theme::kTeal : theme::kControl,
                         {kKeyPitch * 2 - 0.008f, kKey.y})
            .OnTouched.Add(&keys, [&keys, key = std::string(name)] { keys.Press(key); });
    }
}

}  // namespace

void BuildWebExhibit(Node& stand) {
    Node& mount = stand.AddChild("Screen", {0, 1.86f, 0.02f});
    theme::AddCard(mount, "Frame", kScreen + Vec2(0.05f), {0, 0, 0.004f}, theme::kCharcoal);
    // The view and its id come before the desk, whose OnCreate requires the view and binds its
    // calls to it.
    auto& view = mount.Add<relay::View>();
    view.sceneId = kScreenView;
    media::WebDisplay& web = media::AddWebDisplayFace(mount, kScreen);
    media::WebStream& stream = media::AddWebStreamFace(mount, kScreen);
    MeshRenderer& picture = theme::AddPicture(mount, "Picture", kScreen, Texture::Grey(), {0, 0, -0.002f});
    // Hidden until _showMedia shows a picture.
    picture.SetEnabled(false);

    Node& panel = AddExhibitPanel(stand, "A web page on a screen", {2.2f, 0.52f});
    AddExhibitText(panel, "About",
                   "Web opens the start page for both; with Sync, what a tap opens goes to the other. Stream sends "
                   "pictures of the page; Keys lends it the keyboard; Picture takes the page's place.",
                   {0.98f, 0.12f}, {-0.55f, 0.09f}, 0.022f);
    TextRenderer& status = AddExhibitText(panel, "Status", "", {0.98f, 0.04f}, {-0.55f, -0.02f}, 0.024f);
    auto& desk = mount.Add<WebDesk>([&](WebDesk& desk) {
        desk.web = web;
        desk.stream = stream;
        desk.picture = picture;
        desk.status = status;
    });
    const std::tuple<const char*, const char*, Color, void (WebDesk::*)()> buttons[] = {
        {"Web", "web", theme::kTeal, &WebDesk::ShowStartPage},
        {"Sync", "link-variant", theme::kControl, &WebDesk::ToggleSync},
        {"Stream", "cast", theme::kAmber, &WebDesk::ToggleStream},
        {"Keys", "keyboard", theme::kControl, &WebDesk::UseKeyboard},
        {"Picture", "image", theme::kControl, &WebDesk::ShowPicture},
    };
    for (float x = -0.94f; const auto& [name, icon, color, press] : buttons) {
        AddExhibitButton(panel, name, icon, {x, -0.14f}, color).OnTouched.Add(&desk, press);
        // Five buttons run from -0.94 to -0.12, which leaves the right half of the panel to the
        // keyboard, starting at 0.24.
        x += 0.205f;
    }

    // The keyboard, with its field and the mark that it types into the address line.
    TextRenderer& field = AddExhibitText(panel, "Field", "", {0.6f, 0.04f}, {0.56f, 0.165f}, 0.026f);
    MeshRenderer& highlight =
        theme::AddCard(panel, "Address line", {0.008f, 0.036f}, {0.245f, 0.165f, -0.003f}, theme::kAmber);
    highlight.SetEnabled(false);
    // Hands the mark to the page's keyboard binding; it starts hidden.
    web.Get<media::WebDisplayKeyboard>()->inputHighlight = highlight;
    auto& keys = panel.AddChild("Keys").Add<ScreenKeys>([&](ScreenKeys& keys) { keys.field = field; });
    AddKeys(panel.AddChild("Keyboard"), keys, {0.24f, 0.09f});
}

void BuildPageCopyExhibit(Node& stand) {
    constexpr Vec2 kPage{0.9f, 0.56f};
    constexpr float kHeight = 1.62f;
    media::WebView& panel = media::AddBrowserPanel(stand, "Panel", kPageCopyView, {-0.6f, kHeight, 0}, 0, kPage);
    // Its address bar as wide as the page, clear of the copy.
    panel.ControlScale = 1.5f;
    // The card is 0.1 m wider and 0.22 m higher than the page, and the copy sits 0.06 m below its
    // middle to leave room for the title.
    Node& card = AddExhibitPanel(stand, "A copy of its page", kPage + Vec2(0.1f, 0.22f), 0.68f);
    MeshRenderer& copy = theme::AddPicture(card, "Page", kPage, Texture::Black(), {0, -0.06f, -0.004f});
    copy.castsShadows = false;
    copy.GetNode().Add<media::CloneWebViewTexture>([&](media::CloneWebViewTexture& clone) { clone.webView = panel; });
}

}  // namespace atrium::scenes
