/*
 * Takes the studio's camera through its use in simulated clients: out of the tool box, into the
 * hand, and on to the photo with its print, flash, shutter sound and upload. Photos are judged by
 * counting upload requests and by comparing pixels. Code that touches a client's objects directly
 * first makes that client current with Use, while the helpers mostly go through Ask. Two smaller
 * tests do without clients: one drives a texture output through mixed orders of start, pause and
 * stop, the other checks the cleaning of texts.
 */
#include <gtest/gtest.h>

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "people/avatar/Avatar.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Views.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/stage/Stage.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/room_tools/camera/CameraOutputs.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/camera/VirtualCamera.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"

namespace atrium::test {
namespace {

using room_tools::SnapshotCapture;
using room_tools::SnapshotVisual3D;
using room_tools::VirtualCamera;

// The tool id is part of the node's name. Panel buttons are reached by appending their path to
// this one.
const std::string kCamera = fmt::format("VirtualCamera || {}", scenes::kStudioCameraToolId);

Ref<VirtualCamera> CameraOf(Client& user) {
    return user.Ask([&] { return user.At(kCamera).Get<VirtualCamera>(); });
}

// A running total for the client, so tests note it beforehand and compare with that count plus one
// or two.
size_t Photos(Client& user) {
    return user.Requests("POST http://atrium.test/app/workspace/studio/screenshot/upload").size();
}

/// The copy of a networked camera on a client, by its view.
Ref<VirtualCamera> SameCamera(Client& user, int viewId) {
    return user.Ask([&] {
        const Ref<relay::View> view = relay::Views::Current().Find(viewId);
        return view ? view->Get<VirtualCamera>() : Ref<VirtualCamera>();
    });
}

bool FlashIsOn(Client& user, int viewId) {
    return user.Ask([&] {
        // SameCamera asks the same client again from inside this Ask, so the two calls nest.
        const Ref<VirtualCamera> camera = SameCamera(user, viewId);
        // A client without the camera counts as flash off. A wait for "off" therefore proves
        // something only after a wait for "on", the order the photo test uses.
        return camera && camera->GetNode().Find("Flash")->Get<graphics::Renderer>()->IsEnabled();
    });
}

/// Takes a camera out of the studio's tool box into the right hand.
Ref<VirtualCamera> TakeCameraFromTheBox(Client& user) {
    // The box's name ends in the id of its place, so the place is looked up first.
    scene::Node& box = user.At(fmt::format("TOOL_ToolBox - {}", user.At("ToolBoxPlace").Id()));
    scene::Node& point = *box.FindDeep("Camera")->Find("SpawnPoint");
    user.StandBefore(box, 0.5f);
    user.MoveFingertipTo(point.Position() + kUp * 0.05f);
    user.Press(Button::Grip);
    user.Wait(1);
    // The client may know other cameras, such as the one kCamera names, so the one just taken is
    // recognised by being grabbed.
    for (const Ref<VirtualCamera>& camera : user.FindAll<VirtualCamera>()) {
        if (user.Ask([&] { return camera->Get<toolkit::Interactable>()->IsGrabbed(); })) return camera;
    }
    return {};
}

/// Where the other user's figure stands in a photo of this lens: the centre of its avatar's drawn parts, in pixels of
/// a 1920 x 1280 picture from the lower left; and whether that lies behind the photographer's head.
std::pair<Vec2, bool> FigureInPhoto(Client& user, const VirtualCamera& camera) {
    return user.Ask([&] {
        Bounds figure;
        bool first = true;
        for (const Ref<avatar::Avatar>& avatar : scene::FindAll<avatar::Avatar>()) {
            // The photographer's own avatar is left out. With more than one remote user, their
            // bounds would merge into a single figure, so this suits a room of two.
            if (avatar->AvatarType != avatar::AvatarTypeEnum::Remote) continue;
            for (const Ref<graphics::Renderer>& part : avatar->GetNode().GetAllInChildren<graphics::Renderer>()) {
                const Bounds bounds = part->WorldBounds();
                // The first part replaces the default Bounds instead of being included in it,
                // which keeps the default's own centre out of the figure.
                if (first)
                    figure = bounds, first = false;
                else
                    figure.Include(bounds);
            }
        }
        // The viewport position is a fraction of the picture: (0.5, 0.25) becomes pixel (960,
        // 320).
        const Vec3 at = camera.Lens()->WorldToViewport(figure.center);
        const Pose head = toolkit::Rig::Current()->head->WorldPose();
        const bool behind = Dot(figure.center - head.position, head.rotation * kForward) < 0;
        // A negative dot product puts the figure behind the head. The positive z adds that the
        // lens has it in front, since a point behind the lens can also land within the picture.
        return std::pair{Vec2(at.x * 1920, at.y * 1280), behind && at.z > 0};
    });
}

/// How much two photos differ, on average, in a square of 81 pixels around a point.
float DifferenceAround(const graphics::Image& a, const graphics::Image& b, Vec2 point) {
    float sum = 0;
    // Nine by nine samples, four pixels apart, reach 16 pixels to either side, so 81 pixels are
    // read out of a 33 by 33 square.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            // Near an edge the border pixel is read repeatedly: x = 5 with dx = -4 gives -11,
            // clamped to 0. The limits come from the first image, so the second must be at least
            // as large.
            const int x = std::clamp(int(point.x) + dx * 4, 0, a.width - 1);
            const int y = std::clamp(int(point.y) + dy * 4, 0, a.height - 1);
            const Color p = a.At(x, y), q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    // The three channels are added and not averaged: a difference of 0.05 in red, green and blue
    // gives 0.15.
    return sum / 81;
}

TEST(Camera, TakesAPhotoThatEverybodySeesAndHearsAndTheBrowserLists) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    const Ref<VirtualCamera> shooter = TakeCameraFromTheBox(user);
    ASSERT_TRUE(shooter);
    user.Use();
    // The host's copy of the camera has the same view id, which is how the flash is looked up
    // there.
    const int view = shooter->Get<relay::View>()->Id();
    EXPECT_EQ(room_tools::ToolBoxSpawnBase::Tools().SpawnedCamera, &shooter->GetNode());
    user.MoveHandBy({0, 0.25f, 0.1f});
    // The other stands behind the photographer's back, where the lens looks once the hand has turned it round.
    const Pose hand = user.HandPose();
    // Multiplied from the left, the half turn is about the world's upright axis, so the hand keeps
    // its tilt while the lens swings round to look behind the photographer.
    user.MoveHand({hand.position, Euler(0, 180, 0) * hand.rotation});
    user.Use();
    const Pose lens = shooter->Lens()->GetNode().WorldPose();
    // The host goes 2.5 m along the lens's axis. With a level lens at height 1.4 that point is
    // also at 1.4, and taking the lens's height off brings it down to the floor.
    host.StandAt(lens.position + lens.rotation * kForward * 2.5f - Vec3(0, lens.position.y, 0));
    sim.Run(1s);

    const size_t before = Photos(user);
    user.Click(Button::Trigger);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(user.Find<SnapshotVisual3D>()); }, 3s));
    user.Use();
    const Ref<SnapshotVisual3D> print = user.Find<SnapshotVisual3D>();
    const Vec3 scale = print->renderer->GetNode().LocalScale();
    EXPECT_NEAR(scale.x / scale.y, 1.5f, 1e-4f);
    EXPECT_EQ(print->Image()->Width(), 1920);
    EXPECT_EQ(print->Image()->Height(), 1280);
    EXPECT_FALSE(host.Find<SnapshotVisual3D>()) << "The print is the photographer's alone";
    // Read back while the print still exists: it disappears shortly after, and its pixels are
    // compared with the JPEG below.
    const graphics::Image drawn = graphics::ReadBack(*print->Image());

    EXPECT_TRUE(sim.RunUntil([&] { return FlashIsOn(host, view); }, 2s));
    EXPECT_TRUE(sim.RunUntil([&] { return !FlashIsOn(host, view) && !FlashIsOn(user, view); }, 1s));
    EXPECT_TRUE(sim.RunUntil([&] { return Photos(user) == before + 1; }, 5s));
    // Exactly one per client: the photographer must not hear the sound both locally and from the
    // network.
    for (Client* each : {&host, &user}) EXPECT_EQ(std::ranges::count(each->sounds, "Shutter"), 1) << each->Profile();

    // One upright JPEG of the whole photo.
    user.Use();
    // Held by reference, because the same capture is asked again for the second photo's bytes.
    const auto& capture = dynamic_cast<const SnapshotCapture&>(*shooter->Capture());
    const graphics::Image photo = graphics::Image::Decode(capture.JpegData());
    ASSERT_EQ(photo.width, 1920);
    ASSERT_EQ(photo.height, 1280);
    // Points near the bottom and the top reveal a picture turned upside down where their colours
    // differ. The tolerance leaves room for JPEG loss.
    for (const Vec2& at : {Vec2(0.5f, 0.1f), Vec2(0.5f, 0.9f), Vec2(0.2f, 0.5f)}) {
        const int x = int(at.x * 1920), y = int(at.y * 1280);
        const Color expected = drawn.At(x, y), got = photo.At(x, y);
        EXPECT_NEAR(got.r, expected.r, 0.12f) << at.y;
        EXPECT_NEAR(got.g, expected.g, 0.12f) << at.y;
    }
    EXPECT_TRUE(sim.RunUntil([&] { return !user.Find<SnapshotVisual3D>(); }, 2.5s));

    // The other's figure is in the picture, though it stands behind the photographer: a photo without it differs there.
    const auto [figure, behind] = FigureInPhoto(user, *shooter);
    EXPECT_TRUE(behind);
    // Outside the frame, the comparison below would read clamped border pixels instead of the
    // figure.
    ASSERT_TRUE(figure.x > 0 && figure.x < 1920 && figure.y > 0 && figure.y < 1280) << figure.x << ", " << figure.y;
    const Vec3 stood = host.Ask([] { return toolkit::Rig::Current()->head->Position(); });
    // The host leaves the picture while the camera stays where it is, so the background is the
    // same in both photos.
    host.StandAt({stood.x + 8, 0, stood.z});
    sim.Run(1s);
    user.Click(Button::Trigger);
    // The second upload has to be out before JpegData is read again, or the first photo might be
    // compared with itself.
    ASSERT_TRUE(sim.RunUntil([&] { return Photos(user) == before + 2; }, 5s));
    user.Use();
    const graphics::Image empty = graphics::Image::Decode(capture.JpegData());
    EXPECT_GT(DifferenceAround(photo, empty, figure), 0.15f);
    // A control point near the side away from the figure: for a figure at x = 1200 it is x = 100,
    // for one at 700 it is 1820. It rules out a change over the whole picture.
    EXPECT_LT(DifferenceAround(photo, empty, {figure.x > 960 ? 100.f : 1820.f, 100}), 0.05f)
        << "elsewhere the two photos are alike";

    // The browser button lists the workspace's photos, the new one among them.
    user.Use();
    // The right hand is holding the camera, so the left one pokes.
    user.Poke(*shooter->GetNode().FindDeep("Browser"), Side::Left);
    EXPECT_TRUE(sim.RunUntil([&] {
        return user.Ask([] {
            const auto list = media::CoverflowSpawner::SharedList();
            return list && !list->ElementList().empty();
        });
    }));
    EXPECT_FALSE(user.Requests("/screenshots/get").empty());
}

TEST(Camera, ButtonsTurnTheLensAndSwitchNameTagsAndOnePhotoAtATime) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    scene::Node& camera = host.At(kCamera);
    host.StandBefore(camera, 0.45f);
    host.Use();
    const Ref<VirtualCamera> shooter = CameraOf(host);
    const std::string name = room_tools::snapshot::ScreenShotName(1920, 1280);
    EXPECT_TRUE(name.starts_with("screen_1920x1280_")) << name;
    // The rest of the name changes with the time, so its length is compared with a sample's.
    EXPECT_EQ(name.size(), std::string("screen_1920x1280_2024-05-01_13-04-05.jpg").size()) << name;
    // The panel starts with name tags hidden from photos.
    EXPECT_FALSE(shooter->AreNametagsVisible);
    host.Poke(kCamera + "/Menu/Nametags");
    host.Use();
    EXPECT_TRUE(shooter->AreNametagsVisible);
    host.Poke(kCamera + "/Menu/Selfie");
    host.Use();
    EXPECT_NEAR(ToEuler(shooter->Lens()->GetNode().LocalRotation()).y, 180, 1e-3f);
    host.Poke(kCamera + "/Menu/Selfie");
    host.Use();
    // The length covers the three angles together, so a turn left over about any axis would show.
    EXPECT_NEAR(glm::length(ToEuler(shooter->Lens()->GetNode().LocalRotation())), 0, 1e-3f);

    // A second photo in the same frame leaves the occlusion as it was, and one print.
    const Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance();
    ASSERT_TRUE(occlusion);
    // Both starting values are tried: a photo that simply set the flag to false at the end would
    // pass the first round and fail the second.
    for (const bool forced : {false, true}) {
        host.Use();
        occlusion->forceVisible = forced;
        shooter->MakePhoto();
        shooter->MakePhoto();
        sim.Run(0.3s);
        host.Use();
        EXPECT_EQ(occlusion->forceVisible, forced);
        // The second round follows shortly after the first and still expects one print, so prints
        // must not pile up.
        EXPECT_EQ(host.FindAll<SnapshotVisual3D>().size(), 1u);
    }

    // The trigger takes photos only in the hand that holds the camera, and not once it is let go.
    sim.Run(3s);
    const size_t before = Photos(host);
    ASSERT_TRUE(host.Grab(camera));
    host.Click(Button::Trigger, Side::Left);
    host.Click(Button::Trigger);
    // A fixed wait gives an unwanted second upload time to appear. Waiting for the count would
    // stop at the first.
    sim.Run(3s);
    EXPECT_EQ(Photos(host), before + 1);
    host.Release();
    sim.Run(0.5s);
    host.Click(Button::Trigger);
    sim.Run(2s);
    EXPECT_EQ(Photos(host), before + 1);
}

TEST(CameraOutputs, DrawIntoTheirOwnTextureInWhateverOrderTheyAreStartedPausedAndStopped) {
    Stage stage;
    const Ref<graphics::Camera> camera = scene::Build("Lens", [](scene::Node& root) {
                                             // The camera starts disabled, so being enabled later
                                             // is the output's doing.
                                             root.Add<graphics::Camera>().SetEnabled(false);
                                         }).Get<graphics::Camera>();
    room_tools::CameraToRenderTexture output(camera, nullptr, 64, 32);
    // Here s starts, p pauses and x stops. The orders end in s, so a running output can be
    // expected after them, whatever came before: a stop or pause without a start, or the same call
    // twice.
    const std::vector<std::vector<char>> orders = {
        {'s', 'x', 's'}, {'x', 's'}, {'s', 'p', 's'}, {'p', 'x', 'p', 's'}, {'s', 's', 'x', 'x', 's'}};
    for (const auto& order : orders) {
        for (char step : order) {
            step == 's' ? output.Start() : step == 'p' ? output.Pause() : output.Stop();
        }
        ASSERT_TRUE(camera->IsEnabled());
        EXPECT_TRUE(camera->target && camera->target == output.RenderTexture);
        EXPECT_EQ(std::pair(camera->target->Width(), camera->target->Height()), std::pair(64, 32));
        // This also resets the output, so the next order begins from a stopped one.
        output.Stop();
        EXPECT_FALSE(camera->IsEnabled() || camera->target);
    }
}

TEST(Snapshots, NamesAndCleanTexts) {
    using namespace room_tools::snapshot;
    // An umlaut becomes two letters, ß becomes ss and the bar a hyphen. A capital umlaut gives one
    // capital and one small letter, as in Ae.
    EXPECT_EQ(CleanString("Müller|Größe"), "Mueller-Groesse");
    EXPECT_EQ(CleanString("ÄÖÜ"), "AeOeUe");
    EXPECT_EQ(CleanString(""), "");
}

}  // namespace
}  // namespace atrium::test
