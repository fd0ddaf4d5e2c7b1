/*
 * Builds three video stands: two screens with desks, two notes that play videos, and a note with
 * sample media. A ScreenDesk turns button presses into calls on its video face. It loads a video,
 * holds it paused until Play, and brings in a poster picture when the face reports an error. A
 * NoteVideo hands an address to its playback and fits the picture once the frame size is known.
 * The stands first make sure that the playback manager they need exists, then wire up the
 * components and connect the buttons.
 */
#include "app/scenes/developer/VideoExhibit.h"

#include <cmath>

#include "app/scenes/developer/Exhibit.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "platform/video/FramePlayer.h"
#include "tools/drawing/notes/StickyPictureTest.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/media/video/VRVideoPlaybackManager.h"
#include "tools/media/video/VideoFaces.h"
#include "tools/media/video/VideoPlaybackAVPro.h"
#include "tools/media/video/VideoPlaybackManager.h"
#include "tools/media/video/VideoPlaybackNative.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec2 kScreen{0.8f, 0.45f};
/// No host of the documentation's range answers, so a load from there waits out its limit.
constexpr const char* kUnreachableVideo = "http://192.0.2.1/never.mp4";

// Paths are given without a leading slash, as the separator is added here.
std::string StorageAddress(const std::string& path) {
    return model::AppConfig::StorageUrl() + "/" + path;
}

// Whole minutes, then seconds padded to four characters: 75.5 becomes "1:15.5" and 5 becomes
// "0:05.0".
std::string Clock(float seconds) {
    return fmt::format("{}:{:04.1f}", int(seconds) / 60, std::fmod(seconds, 60.f));
}

}  // namespace

void ScreenDesk::OnCreate() {
    // The face must already be assigned when this runs, which is why the builder sets it in the
    // callback to Add.
    face->OnError.Add(this, &ScreenDesk::_onError);
    // The status text is rebuilt four times a second, which is enough for reading and saves
    // formatting it on every frame.
    CallEvery("status", 0, 0.25f, {this, &ScreenDesk::_showStatus});
}

void ScreenDesk::ShowVideo(const std::string& pathOrUrl) {
    // A poster still loading for the previous video is cancelled; otherwise it could arrive late
    // and cover the new one.
    _posterLoad.Cancel();
    if (poster) poster->SetEnabled(false);
    // As a display's control does: what was shown goes, the new one loads, and it stays until played.
    face->Stop();
    face->Hide();
    // A full address is loaded from the web as it is; anything else counts as a path in remote
    // storage.
    bool isWeb = pathOrUrl.starts_with("http://") || pathOrUrl.starts_with("https://");
    auto node =
        std::make_shared<model::VideoNode>(pathOrUrl, isWeb ? model::FileLocation::Web : model::FileLocation::Remote);
    // The part after the last slash: "Workspaces/studio/videos/Clock.mp4" gives "Clock.mp4".
    // Without a slash, rfind returns npos, which plus one wraps to 0, so the whole text is the
    // name.
    node->FileName = pathOrUrl.substr(pathOrUrl.rfind('/') + 1);
    face->Init(node);
    face->SetPlayAfterInit(false);
    // The loop and volume chosen on the desk are applied again to each new video, so they hold
    // from one to the next.
    face->ToggleLoop(_loop);
    face->SetVolume(Volume());
    // Tells OnUpdate to pause this video once it has loaded.
    _isWaiting = true;
}

void ScreenDesk::PlayOrPause() {
    if (face->IsPlaying()) {
        face->Pause();
    } else {
        face->Play();
    }
}

void ScreenDesk::SeekTo(float seconds) {
    face->SeekNormalized(seconds);
}

void ScreenDesk::ToggleLoop() {
    _loop = !_loop;
    face->ToggleLoop(_loop);
}

void ScreenDesk::NextVolume() {
    // Wraps round, so the step after the last one is the first again and the index stays inside
    // the table.
    _volumeStep = (_volumeStep + 1) % std::size(kVolumeSteps);
    face->SetVolume(Volume());
}

bool ScreenDesk::IsPosterShown() const {
    return poster && poster->IsEnabled();
}

void ScreenDesk::OnUpdate() {
    if (_isWaiting && face->IsLoaded()) {
        // Cleared before the pause, so it happens once per load and a later Play is not undone on
        // the next update.
        _isWaiting = false;
        face->Pause();
    }
    if (playLabel) playLabel->text = face->IsPlaying() ? "Pause" : "Play";
}

void ScreenDesk::_showStatus() {
    if (!status) return;
    std::string settings = fmt::format("loop {}, volume {} %", _loop ? "on" : "off", int(Volume() * 100));
    // The poster is tested first, because it stands in for a video that failed, whatever the face
    // reports.
    if (IsPosterShown()) {
        status->text = "The video did not come: its poster stands in.";
    } else if (face->IsLoaded()) {
        status->text = fmt::format("{} {} of {}{}, {}", face->IsPlaying() ? "Playing" : "Paused", Clock(face->Time()),
                                   Clock(face->Duration()), face->IsSeeking() ? ", seeking" : "", settings);
    } else if (face->IsInQueue()) {
        status->text = "Loading...";
    } else {
        status->text = "Press Show for its video, " + settings + ".";
    }
}

void ScreenDesk::_onError() {
    // A failed video will not load, so nothing is left to pause.
    _isWaiting = false;
    face->Hide();
    // The task is kept so that the next ShowVideo can cancel it.
    _posterLoad = _showPoster();
}

Task<> ScreenDesk::_showPoster() {
    // The poster is switched on only after the picture has arrived, so its grey placeholder is not
    // shown meanwhile.
    std::shared_ptr<Texture> picture = co_await LoadStoragePicture(posterPath);
    poster->OwnMaterial().SetMainTexture(picture);
    poster->SetEnabled(true);
}

void ScreenDesk::ListFields(Fields& fields) {
    ATRIUM_FIELDS(face, poster, status, playLabel, videoPath, posterPath);
}

void NoteVideo::Play() {
    playback->SetVideoUrl(StorageAddress(videoPath));
    // Removed before it is added, so that pressing Play twice before a video starts leaves one
    // handler and not two.
    playback->OnVideoPlaybackStarted.Remove(this, &NoteVideo::_fit);
    playback->OnVideoPlaybackStarted.Add(this, &NoteVideo::_fit);
    playback->AttemptPlay();
}

void NoteVideo::Stop() {
    playback->AttemptStop();
}

void NoteVideo::_fit(video::FramePlayer& player) {
    // The fit is needed once per start; Play registers it again.
    playback->OnVideoPlaybackStarted.Remove(this, &NoteVideo::_fit);
    // A size of zero is raised to 1, which keeps the division below defined.
    float width = float(std::max(player.Width(), 1)), height = float(std::max(player.Height(), 1));
    // The longer side gets the full size and the other follows in proportion. With a size of 0.26,
    // a video of 1920 by 1080 becomes 0.26 by about 0.146.
    float scale = size / std::max(width, height);
    picture->SetLocalScale({width * scale, height * scale, 1});
}

void NoteVideo::ListFields(Fields& fields) {
    ATRIUM_FIELDS(playback, picture, size, videoPath);
}

void BuildScreensExhibit(Node& stand) {
    if (!media::VideoPlaybackManager::Instance()) {
        stand.AddChild("VideoPlaybackManager").Add<media::VideoPlaybackManager>();
    }
    Node& panel = AddExhibitPanel(stand, "Two screens, one load at a time", {2.2f, 0.46f});

    // What differs between the two screens; the function pointer lets each make its own kind of
    // face in the same loop.
    struct Screen {
        const char* name;
        float x;
        media::VideoPlayback& (*addFace)(Node& mount);
        const char* video;
    };
    const Screen screens[] = {
        {"Screen A", -0.5f,
         [](Node& mount) -> media::VideoPlayback& { return media::AddNativeVideoFace(mount, kScreen); },
         "GlobalResources/Tools/videos/Valley.mp4"},
        {"Screen B", 0.5f,
         [](Node& mount) -> media::VideoPlayback& { return media::AddAVProVideoFace(mount, kScreen); },
         "Workspaces/studio/videos/Clock.mp4"},
    };
    std::vector<Ref<ScreenDesk>> desks;
    for (const Screen& screen : screens) {
        Node& mount = stand.AddChild(screen.name, {screen.x, 1.86f, 0.02f});
        theme::AddCard(mount, "Frame", kScreen + Vec2(0.05f), {0, 0, 0.004f}, theme::kCharcoal);
        theme::AddBlock(mount, "Neck", {0.08f, 0.06f, 0.03f}, theme::Metal(theme::kCharcoal), {0, -0.26f, 0.02f});
        media::VideoPlayback& face = screen.addFace(mount);
        // The poster lies 0.004 in front of the face, so it covers the face when it is enabled;
        // until an error it stays off.
        MeshRenderer& poster = theme::AddPicture(mount, "Poster", kScreen, Texture::Grey(), {0, 0, -0.004f});
        poster.SetEnabled(false);

        Node& controls = panel.AddChild(screen.name, {screen.x, 0, 0});
        TextRenderer& status = AddExhibitText(controls, "Status", "", {0.8f, 0.08f}, {0, 0.08f}, 0.026f);
        auto& desk = controls.Add<ScreenDesk>([&](ScreenDesk& desk) {
            desk.face = face;
            desk.poster = poster;
            desk.status = status;
            desk.videoPath = screen.video;
        });
        TouchSpot& play = AddExhibitButton(controls, "Play", "play-pause", {-0.3f, -0.13f}, theme::kTeal);
        // The label inside the button is handed to the desk, which switches its text between Play
        // and Pause.
        desk.playLabel = play.GetNode().Find("Cap/Label")->Get<TextRenderer>();
        play.OnTouched.Add(&desk, &ScreenDesk::PlayOrPause);
        AddExhibitButton(controls, "2.5 s", "skip-next", {-0.1f, -0.13f}).OnTouched.Add(&desk, [&desk] {
            desk.SeekTo(2.5f);
        });
        AddExhibitButton(controls, "Loop", "repeat", {0.1f, -0.13f}).OnTouched.Add(&desk, &ScreenDesk::ToggleLoop);
        AddExhibitButton(controls, "Volume", "volume-high", {0.3f, -0.13f})
            .OnTouched.Add(&desk, &ScreenDesk::NextVolume);
        desks.push_back(desk);
    }

    // Both at once, so that the second waits for the first; and one whose video never comes.
    Node& both = panel.AddChild("Both");
    // The callback keeps its own copy of the list, as the local one ends with this function.
    AddExhibitButton(both, "Show", "filmstrip", {0, 0.02f}, theme::kAmber).OnTouched.Add(&both, [desks] {
        for (const Ref<ScreenDesk>& desk : desks) desk->ShowOwnVideo();
    });
    // The last desk is Screen B's, so Screen A keeps what it shows while this load fails.
    AddExhibitButton(both, "Offline", "wifi-off", {0, -0.13f}).OnTouched.Add(&both, [desk = desks.back()] {
        desk->ShowVideo(kUnreachableVideo);
    });
}

void BuildNotesExhibit(Node& stand) {
    if (!media::VRVideoPlaybackManager::Instance()) {
        stand.AddChild("VRVideoPlaybackManager").Add<media::VRVideoPlaybackManager>();
    }
    Node& panel = AddExhibitPanel(stand, "Notes with videos", {1.3f, 0.3f});
    const std::pair<const char*, const char*> notes[] = {{"Note 1", "Workspaces/studio/videos/Clock.mp4"},
                                                         {"Note 2", "Workspaces/studio/videos/Silent%20Clock.mp4"}};
    // The notes stand at x = -0.32 and 0.32, one step of 0.64 apart, tilted 3 and -2 degrees so
    // that they look hung by hand.
    for (float x = -0.32f; auto [name, video] : notes) {
        Node& note = stand.AddChild(name, {x, 1.72f, 0}, Euler(0, 0, x < 0 ? 3 : -2));
        theme::AddCard(note, "Paper", {0.34f, 0.3f}, {0, 0, 0.004f}, Color::Rgb(0xF6E27A));
        // The quad below is one unit in size, so this node's scale is the picture's size. The
        // first scale holds until a video starts and NoteVideo sets one from its frames.
        Node& picture = note.AddChild("Picture", {0, 0.01f, 0});
        picture.SetLocalScale({0.26f, 0.146f, 1});
        MeshRenderer& quad = theme::AddPicture(picture, "Quad", {1, 1}, Texture::Black());
        quad.SetEnabled(false);
        auto& speaker = note.Add<audio::AudioSource>([](audio::AudioSource& source) { source.spatialBlend = 1; });
        auto& player = note.Add<video::FramePlayer>([&](video::FramePlayer& player) {
            player.targetRenderer = quad;
            player.audioOutput = speaker;
        });
        // A second source for the playback component, apart from the speaker that receives the
        // player's sound.
        auto& kept = note.AddChild("Kept off").Add<audio::AudioSource>();
        auto& playback = note.Add<media::VRVideoPlayback>([&](media::VRVideoPlayback& playback) {
            // Player and playback are separate components: the first draws into the quad, and the
            // second is what the note's buttons reach through NoteVideo.
            playback.videoPlayer = player;
            playback.audioSource = kept;
        });
        auto& card = note.Add<NoteVideo>([&](NoteVideo& card) {
            card.playback = playback;
            card.picture = picture;
            card.videoPath = video;
        });

        Node& controls = panel.AddChild(name, {x, 0, 0});
        AddExhibitButton(controls, "Play", "play", {-0.1f, -0.04f}, theme::kTeal)
            .OnTouched.Add(&card, &NoteVideo::Play);
        AddExhibitButton(controls, "Stop", "stop", {0.1f, -0.04f}).OnTouched.Add(&card, &NoteVideo::Stop);
        x += 0.64f;
    }
}

void BuildNoteMediaExhibit(Node& stand) {
    if (!media::VRVideoPlaybackManager::Instance()) {
        stand.AddChild("VRVideoPlaybackManager").Add<media::VRVideoPlaybackManager>();
    }
    Node& panel = AddExhibitPanel(stand, "A note's sample media", {1.0f, 0.3f});
    AddExhibitText(panel, "About",
                   "Five seconds after it starts, the sample hands the note a video from the storage, and takes it "
                   "back fifteen seconds later. This hall keeps no room state, so the note is not saved.",
                   {0.9f, 0.08f}, {0, 0.03f}, 0.022f);
    // A real note, made here and only here: it is no room's tool.
    Node& note = scene::Instantiate(scene::FindTemplate(drawing::ToolSticky::kTemplate),
                                    {.parent = stand, .pose = stand.WorldPose() * Pose{{0, 1.62f, 0}}});
    note.name = "Note";
    note.Add<drawing::StickyPictureTest>();
    const Ref<Node> shown = note;
    AddExhibitButton(panel, "Start", "play", {0, -0.09f}, theme::kTeal).OnTouched.Add(&panel, [shown](Vec3) {
        // The note can be gone by the time the button is pressed, and then the press does nothing.
        if (!shown) return;
        // A sample still running is destroyed at once, before the new one is added, so that two
        // never work on the note together and the five seconds count from this press.
        if (const auto running = shown->Get<drawing::StickyPictureTest>()) running->DestroyNow();
        shown->Add<drawing::StickyPictureTest>();
    });
}

}  // namespace atrium::scenes
