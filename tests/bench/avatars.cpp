// Other users' avatars, played back from their pose streams, in the studio and alone: the cost must grow with their
// number and no faster, and a running playback must not allocate.

#include <algorithm>

#include "app/scenes/Register.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/graphics/Camera.h"
#include "platform/relay/WireValue.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using namespace atrium::avatar;
using scene::Node;

namespace {

constexpr double kFrame = 0.02;
constexpr int kStreamLength = 500;

/// Where the i-th of any number of people stands: spread evenly over the studio's floor before the viewer, so that
/// ten and a hundred stand at the same mix of distances.
Vec3 Spot(int i) {
    constexpr float kStepX = 0.7548777f, kStepZ = 0.5698403f;  // a low-discrepancy sequence
    const float u = std::fmod(0.5f + kStepX * float(i), 1.f), v = std::fmod(0.5f + kStepZ * float(i), 1.f);
    return {-6 + 10 * u, 0, -2.5f + 8 * v};
}

/// A sender who walks to and fro about a spot of the room, turns and waves: one packet of one frame for each call.
struct Sender {
    AvatarDataModel model = AvatarDataModel::Sized(true);
    AvatarTransportPacket packet;
    AvatarDataModel previous;
    Vec3 home;
    int frame = 0;

    explicit Sender(Vec3 spot) : home(spot) {
        model.handRightTracked = model.handLeftTracked = true;
        const HandPose rest = CurledHand(xr::Side::Right);
        model.handRight.assign(rest.begin(), rest.end());
        model.handLeft = model.handRight;
    }

    Bytes Next() {
        ++frame;
        // Half a metre each way over the stream's length, so that it comes round to where it began.
        const float walk = 0.5f * std::sin(float(frame) * 2 * kPi / kStreamLength);
        model.rig.Position = home + Vec3(walk, 0, 0);
        model.rig.Rotation = Euler(0, 180 + 20 * walk, 0);  // towards the one who watches
        model.body[4].Rotation = Euler(0, float(frame % 90), 0);
        model.handRight[0].Position = {0.3f, 1.2f + 0.001f * float(frame % 100), 0.3f};
        model.handRight[8].Rotation = Euler(float(frame % 70), 0, 0);
        model.faceWeights[FaceIndex(FaceSlot::jawDrop)] = float(frame % 100);
        packet.deltaData = previous;
        packet.Queue(model, 40, frame % kStreamLength != 1 && frame % kStreamLength != 0);
        const ByteView bytes = packet.Write();
        Bytes result(bytes.begin(), bytes.end());
        packet.Dispose();
        previous = model;
        return result;
    }
};

/// Each sender's stream, made beforehand: what is timed is the receivers' work alone. It starts and ends with a full
/// frame, so that it can be played round and round.
const std::vector<Bytes>& Stream(int sender) {
    static std::vector<std::vector<Bytes>> streams;
    while (int(streams.size()) <= sender) {
        Sender next(Spot(int(streams.size())));
        auto& packets = streams.emplace_back();
        for (int i = 0; i < kStreamLength; ++i) packets.push_back(next.Next());
    }
    return streams[size_t(sender)];
}

struct Crowd {
    test::Stage stage;
    std::vector<Ref<AvatarModelObservable>> streams;
    std::vector<Bytes> arrived;
    size_t next = 0;
    int step = 0;

    /// In the studio, with everything that runs there, or alone on an empty stage. Each wears a look, and is seen
    /// by a user who stands by the south windows and looks into the room, as the room's services see them. In the
    /// studio that user has a rig and an avatar of their own, as everyone in a room has.
    explicit Crowd(int count, bool inTheStudio = false) {
        stage.frameSeconds = kFrame;
        if (inTheStudio) {
            scenes::Register();
            stage.Await(scene::LoadScene("Studio")->done);
        }
        // What the room's services bring: the avatars' culling and levels of detail, and the gaze.
        Node& services = Node::Create("Avatars");
        services.Add<rendering::AvatarManager>().cullingLayer = scene::MaskOf(scene::layer::kDefault);
        services.Add<GazeManager>();
        const std::vector<model::AvatarLook> looks = Presets();
        Node& rig = Node::Create("Rig");
        rig.SetPosition({0, 0, -4});
        Node& eye = rig.AddChild("Head", {0, 1.65f, 0});
        eye.tag = "MainCamera";
        eye.Add<graphics::Camera>();
        eye.LookAt({0, 1.4f, 6});
        if (inTheStudio) {
            rig.Add<toolkit::Rig>().head = eye;
            Ref<Node> own = scene::Build("LocalAvatar", BuildLocalAvatar, {.parent = toolkit::Rig::PlayArea()});
            own->Get<Avatar>()->Wear(looks.back());
        }
        for (int i = 0; i < count; ++i) {
            Ref<Node> avatar = scene::Build("RemoteAvatar", BuildRemoteAvatar, {.pose = Pose{Spot(i), {}}});
            avatar->Get<Avatar>()->Wear(looks[size_t(i) % looks.size()]);
            streams.push_back(avatar->Get<AvatarModelObservable>());
        }
        stage.Step();
        for (int i = 0; i < 300; ++i) Frame();  // until each plays along
    }

    /// The next packet of each one's stream arrives: its bytes lie where the network's receive left them, fresh in
    /// memory, rather than where the streams were made beforehand.
    void Receive() {
        const size_t packet = next++ % kStreamLength;
        arrived.resize(streams.size());
        for (size_t i = 0; i < streams.size(); ++i) arrived[i] = Stream(int(i))[packet];
    }

    /// Each one's packet is decoded from the bytes that arrived and read, as the room service hands it over.
    void Deliver() {
        for (size_t i = 0; i < streams.size(); ++i) {
            relay::StreamReader reader(Value::Array{relay::ToWire(arrived[i])});
            streams[i]->ReadStream(reader, {});
        }
    }

    /// A packet for every avatar every other frame, as the room service brings them: whether this frame gets them,
    /// which have then arrived.
    bool Arrive() {
        const bool delivers = ++step % 2 == 0;
        if (delivers) Receive();
        return delivers;
    }

    /// A frame of the app, which reads the packets that arrived before it when it `delivers`.
    void Play(bool delivers) {
        stage.app.MakeCurrent();
        if (delivers) Deliver();
        stage.Step();
    }

    void Frame() { Play(Arrive()); }
};

/// A frame of each crowd, in seconds.
std::vector<double> SteadyFrames(const std::vector<Crowd*>& crowds) {
    return bench::SteadyFrames(crowds.size(), [&crowds](size_t which) {
        Crowd& crowd = *crowds[which];
        const bool delivers = crowd.Arrive();
        return bench::MedianSeconds(1, [&crowd, delivers] { crowd.Play(delivers); });
    });
}

}  // namespace

int main() {
    {
        // The budget: a frame of the app in a room, without GL.
        Crowd few(10, true), many(100, true);
        const std::vector<double> seconds = SteadyFrames({&few, &many});
        const double fewSeconds = seconds[0], manySeconds = seconds[1];
        bench::Report("avatars.room_frame_10", fewSeconds * 1e3, "ms");
        bench::Report("avatars.room_frame_100", manySeconds * 1e3, "ms");
        bench::Report("avatars.growth", manySeconds / fewSeconds, "times");
    }
    Crowd few(10), many(100);
    const std::vector<double> seconds = SteadyFrames({&few, &many});
    const double fewSeconds = seconds[0], manySeconds = seconds[1];
    bench::Report("avatars.frame_10", fewSeconds * 1e3, "ms");
    bench::Report("avatars.frame_100", manySeconds * 1e3, "ms");
    bench::Report("avatars.alone_growth", manySeconds / fewSeconds, "times");

    // Playback alone, between two packets: frames are decoded, blended and put on the skeleton.
    Crowd playing(10);
    playing.stage.app.MakeCurrent();
    for (int i = 0; i < 6; ++i) {
        playing.Receive();
        playing.Deliver();
    }
    bench::Report("avatars.playback_allocations", double(bench::CountAllocations([&] { playing.stage.Step(10); })) / 10,
                  "calls");
}
