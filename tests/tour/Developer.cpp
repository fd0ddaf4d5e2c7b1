/*
 * Takes one simulated user through the exhibits of the developer scene and photographs each, in
 * places before and after its controls are used. The scene's web requests go to a virtual network
 * whose servers for speech, the public address and storage are set up before the scene loads. Time
 * moves only as the stage is stepped, mostly through the user's own actions. The pictures come in
 * one fixed sequence, and the state left by one exhibit stays for the next, so hands are rested
 * and switches put back between them.
 */
#include "app/scenes/Register.h"
#include "app/scenes/developer/VideoExhibit.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "people/voice/samples/MicrophoneStreamPlayback.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/net/Url.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/SpeechStreamServer.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Process.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"
#include "tools/media/video/VideoPlayback.h"

namespace atrium::tour {

using namespace test;
using scene::FindNode;

namespace {

/// The demo site's storage as the server gives it: whole, or a range of a file.
net::Response ServeStorage(const Path& storage, const net::Request& request) {
    // Each step works only if the one before gave a value, so a bad address, a path that SafeJoin
    // refuses and a file that cannot be read all end in the same 404. The leading slash is cut off
    // and escapes are decoded: "/Lamps/Desk%20lamp.glb" becomes "Lamps/Desk lamp.glb".
    std::optional<net::Url> url = net::Url::Parse(request.url);
    std::optional<Path> file = url ? SafeJoin(storage, PercentDecode(url->path.substr(1))) : std::nullopt;
    std::optional<Bytes> bytes = file ? ReadFile(*file) : std::nullopt;
    if (!bytes) return {404};
    size_t first = 0, last = 0;
    // Both numbers must be present for a partial answer; without the header, or with an open range
    // such as "bytes=0-", the whole file is sent.
    if (std::sscanf(request.headers.Get("Range").c_str(), "bytes=%zu-%zu", &first, &last) != 2)
        return {.status = 200, .body = std::string(bytes->begin(), bytes->end())};
    // Also catches an empty file, for which the size() - 1 below would wrap around.
    if (first >= bytes->size()) return {416};
    // The end of a range is inclusive and may lie past the file. For 1000 bytes, "bytes=900-1999"
    // is cut to 900-999, which gives 100 bytes and the header "bytes 900-999/1000".
    last = std::min(last, bytes->size() - 1);
    net::Response response{.status = 206, .body = std::string(bytes->begin() + first, bytes->begin() + last + 1)};
    response.headers.Set("Content-Range", fmt::format("bytes {}-{}/{}", first, last, bytes->size()));
    return response;
}

}  // namespace

void Developer(Album& album) {
    // Declared before the stage so that it is destroyed after it, but filled only later, because
    // it needs the stage's clock.
    std::optional<VirtualNetwork> network;
    // The speech stream prototype has a server of its own here.
    Stage stage({.environment = {{SettingVariable("speechStreamServer"), "http://speech.test:3000"},
                                 {SettingVariable("publicIpService"), "http://ip.test/"}}});
    network.emplace(stage.clock, 1).Attach();
    SpeechStreamServer speechStream(*network, "speech.test");
    network->ServeHttp("ip.test",
                       [](const net::Request&) { return net::Response{.status = 200, .body = "203.0.113.7"}; });
    // Each step of the user steps the stage, so that gestures and waits move the whole scene on.
    Puppet user([&] { stage.Step(); });
    scenes::Register();
    InstallDemoSite(stage.folder / "site");
    // The host is taken from the configured storage address, so that the scene's own requests
    // arrive here.
    network->ServeHttp(net::Url::Parse(model::AppConfig::StorageUrl())->host,
                       [storage = stage.folder / "site/storage"](const net::Request& request) {
                           return ServeStorage(storage, request);
                       });
    stage.Await(scene::LoadScene("Developer")->done);
    user.Step(3);

    // Takes the picture at once, without a step; callers have to step or wait first where
    // something still has to settle.
    auto shoot = [&](std::string_view title) { SaveScreenshot(*graphics::Camera::Main(), album.Next(title)); };
    // Stands the user at the given distance on the -z side of the exhibit, looking at it. It is
    // called again after anything that moves the user.
    auto face = [&](std::string_view exhibit, float distance) {
        Vec3 stand = FindNode("Exhibits")->Find(exhibit)->Position();
        user.StandAt(stand - kForward * distance);
        // Up a little from near, so that the exhibit's title on the wall stays in the picture.
        user.LookAt(stand + kUp * (distance < 1.5f ? 1.5f : 1.35f));
    };

    user.StandAt({-2, 0, -3.5f});
    user.LookAt({0, 1.3f, 3});
    shoot("hall");
    // The same with each feature of the renderer switched off: no sun's shadows, lamps, probes' reflections or sky.
    for (const auto& feature : rendering::UniversalRenderPipelineUtils::GetRendererDataList())
        *feature.isActive = false;
    // One step with the features off, so that the picture is drawn with the change; they are
    // switched on again right after it for the exhibits that follow.
    user.Step();
    shoot("hall-without-features");
    for (const auto& feature : rendering::UniversalRenderPipelineUtils::GetRendererDataList()) *feature.isActive = true;

    face("Carousel", 1.1f);
    // Starts a drag to the right of the bar's middle. The trigger is still held when the picture
    // is taken, so it shows the carousel in the middle of the drag.
    user.MoveFingertipTo(FindNode("List/TouchBar")->Position() + kRight * 0.3f, Side::Right, 0);
    user.Step(3);
    user.Press(Button::Trigger);
    user.MoveHandBy({-0.1f, 0, -0.2f});
    shoot("carousel");
    user.LetGo(Button::Trigger);
    user.RestHand();

    face("Discovery", 1.2f);
    // The server is started first, so that there is something for the client to discover.
    user.Poke(*FindNode("Server/Start"));
    user.Poke(*FindNode("Client/Start"));
    shoot("discovery");

    face("Pages", 1);
    shoot("pages");
    face("Switches", 1);
    shoot("switches");

    face("Culling", 2.2f);
    shoot("culling");
    face("Light", 1.2f);
    user.Poke(*FindNode("Carry the meter about/Camera"));
    face("Light", 2);
    shoot("light");
    face("Surfaces", 2.2f);
    shoot("surfaces");
    face("States", 2.2f);
    shoot("states");
    face("Depth", 1.8f);
    shoot("depth");
    // Goes nearer to reach the buttons, then back to 2.2 m, so that this picture matches the
    // earlier one of the same exhibit.
    face("States", 1.4f);
    for (const char* button : {"Go", "Open", "Size", "Size"})
        user.Poke(*FindNode(std::string("Set a state, size a frame/") + button));
    user.Wait(1);
    face("States", 2.2f);
    shoot("states-set");
    face("Sharing", 1.7f);
    shoot("sharing");

    face("Hands", 1.3f);
    user.Wait(1);  // the eyes over the card turn to the new sight
    shoot("hands");
    user.Poke(*FindNode("Hold and pose/Grip"));
    user.Grab(*FindNode("Exhibits/Hands/Torch"));
    face("Hands", 0.9f);
    // A point 0.35 m before the head and 0.22 m below it. It is worked out after the user has
    // moved to 0.9 m, since it depends on where the head is now.
    Vec3 before = toolkit::Rig::Head()->Position() + kForward * 0.35f + kUp * -0.22f;
    user.MoveHandTo(before + kRight * 0.1f);
    user.MoveHandTo(before - kRight * 0.12f, Side::Left);
    user.LookAt(before);
    shoot("torch-and-controller");
    user.Release();
    // Both hands were raised for the picture, so both are put back before the next exhibit.
    user.RestHand();
    user.RestHand(Side::Left);

    face("Parts", 1.2f);
    user.Poke(*FindNode("Small parts/Touch"));
    shoot("parts-and-joysticks");
    user.Poke(*FindNode("Small parts/Touch"));
    face("Core", 1.2f);
    user.Poke(*FindNode("Core parts/Take"));
    user.Poke(*FindNode("Core parts/Signal"));
    shoot("core-parts");

    face("Physics", 2.2f);
    user.Poke(*FindNode("Physics parts/Spin"));
    user.Poke(*FindNode("Physics parts/Drop"));
    user.RestHand();
    user.Wait(3);
    shoot("physics-parts");

    face("Trigger", 1.3f);
    user.Wait(3);
    shoot("trigger");

    face("Older avatar", 1.5f);
    user.Poke(*FindNode("An older avatar/Nails"));
    user.Wait(0.5f);
    shoot("older-avatar");

    face("Tracking", 1.1f);
    user.PointAt(FindNode("Tracking/Buttons/Row/Event")->Position());
    user.Step(3);
    shoot("tracking");
    face("Demo tile", 1.1f);
    shoot("demo-tile");

    // Walks up to the button before poking it and so leaves the user there; face has to be called
    // again before a picture of the exhibit.
    const auto press = [&](const std::string& path) {
        Ref<scene::Node> button = FindNode(path);
        user.StandBefore(*button, 0.45f);
        user.Poke(*button);
    };
    const std::string screens = "Two screens, one load at a time/";
    // Seen from afar as it begins, the second waits for the first.
    face("Screens", 2.1f);
    for (const char* screen : {"Screen A", "Screen B"})
        FindNode(screens + screen)->Get<scenes::ScreenDesk>()->ShowOwnVideo();
    // Just two steps, to catch the screens while they are still loading.
    user.Step(2);
    shoot("screens-loading");
    // The second loads once the first is ready.
    const Ref<scene::Node> loading = FindNode("Screens/Screen B/VideoPlaybackAVPro/Loading");
    // Waits for the loading sign of the second screen to go out, for at most 30 s, so that both
    // videos can be played.
    stage.RunUntil([&] { return !loading->Get<graphics::Renderer>()->IsEnabled(); }, 30s);
    for (const char* screen : {"Screen A/", "Screen B/"}) press(screens + screen + "Play");
    face("Screens", 2.1f);
    user.Wait(2);
    shoot("screens-playing");
    press(screens + "Both/Offline");
    user.Wait(21);
    face("Screens", 2.1f);
    shoot("screens-poster");

    press("Notes with videos/Note 1/Play");
    press("Notes with videos/Note 2/Play");
    face("Notes", 1.2f);
    user.Wait(1);
    shoot("notes");

    // A real note, handed its sample video five seconds after the start.
    press("A note's sample media/Start");
    face("Note media", 1.2f);
    user.Wait(6);
    shoot("note-media");
    // Same moment as the picture before, only from nearer, so no further wait is needed.
    face("Note media", 0.6f);
    shoot("note-media-near");

    face("Media list", 1.3f);
    shoot("media-list");

    // The speech sample with a line written and one being heard.
    auto sample = scene::FindFirst<voice::StickyNoteSpeechInput>();
    sample->textPage->DoCommand(
        std::make_shared<voice::WriteCommand>(*sample->textPage, std::make_shared<voice::TextObject>("take a note")));
    sample->textPage->AddTextPreview(std::make_shared<voice::TextObject>("we will meet"));
    face("Speech", 1.2f);
    // The panel's buttons are on a canvas, which is pointed at.
    user.PointAndClick(FindNode("Dictation/Sample/Card/Key")->Position());
    user.Wait(0.5f);
    shoot("speech-input");
    // Beside it, the stream prototype shows the server's last line.
    speechStream.Emit("server_setup", {"Room general is ready"});
    // Taken from the parent of the socket's node. Its height is dropped for the place to stand,
    // which is on the floor, but kept for the look.
    const Vec3 panel = scene::FindFirst<voice::MicrophoneStreamSocket>()->GetNode().Parent()->Position();
    user.StandAt(Vec3{panel.x, 0, panel.z} - kForward * 0.9f);
    user.LookAt(panel);
    user.Wait(0.5f);
    shoot("speech-stream");

    // The older screen, shared by the room, with the clock on it and its menu below.
    press("The older screen/Clock");
    const Ref<scene::Node> older = FindNode("Older screen/Screen");
    // Starting takes a varying time, so this waits for the playback itself and not for a fixed
    // span; the two seconds after it let the video run on.
    stage.RunUntil([&] { return older->GetInChildren<media::VideoPlayback>()->IsPlaying(); }, 30s);
    face("Older screen", 2.2f);
    user.Wait(2);
    shoot("older-screen");
}

}  // namespace atrium::tour
