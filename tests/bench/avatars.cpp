// Other users' avatars, played back from their pose streams, in the studio and alone: the cost must grow with their
// number and no faster, and a running playback must not allocate.

#include "app/scenes/Register.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/relay/WireValue.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using namespace atrium::avatar;
using scene::Node;

namespace {

constexpr double kFrame = 0.02;

/// A sender who walks and waves: one packet of one frame for each call.
struct Sender {
    AvatarDataModel model = AvatarDataModel::Sized(true);
    AvatarTransportPacket packet;
    AvatarDataModel previous;
    int frame = 0;

    Sender() {
        model.handRightTracked = model.handLeftTracked = true;
        const HandPose rest = CurledHand(xr::Side::Right);
        model.handRight.assign(rest.begin(), rest.end());
        model.handLeft = model.handRight;
    }

    Bytes Next() {
        ++frame;
        model.rig.Position = {0.01f * float(frame), 0, 0};
        model.body[4].Rotation = Euler(0, float(frame % 90), 0);
        model.handRight[0].Position = {0.3f, 1.2f + 0.001f * float(frame % 100), 0.3f};
        model.handRight[8].Rotation = Euler(float(frame % 70), 0, 0);
        model.faceWeights[FaceIndex(FaceSlot::jawDrop)] = float(frame % 100);
        packet.deltaData = previous;
        packet.Queue(model, 40, frame % 500 != 1 && frame % 500 != 0);
        const ByteView bytes = packet.Write();
        Bytes result(bytes.begin(), bytes.end());
        packet.Dispose();
        previous = model;
        return result;
    }
};

/// One sender's stream, made beforehand: what is timed is the receivers' work alone. It starts and ends with a
/// full frame, so that it can be played round and round.
const std::vector<Bytes>& Stream() {
    static const std::vector<Bytes> packets = [] {
        Sender sender;
        std::vector<Bytes> all;
        for (int i = 0; i < 500; ++i) all.push_back(sender.Next());
        return all;
    }();
    return packets;
}

struct Crowd {
    test::Stage stage;
    std::vector<Ref<AvatarModelObservable>> streams;
    size_t next = 0;
    int step = 0;

    /// In the studio, with everything that runs there, or alone on an empty stage.
    explicit Crowd(int count, bool inTheStudio = false) {
        stage.frameSeconds = kFrame;
        if (inTheStudio) {
            scenes::Register();
            stage.Await(scene::LoadScene("Studio")->done);
        }
        for (int i = 0; i < count; ++i) {
            Ref<Node> avatar = scene::Build("RemoteAvatar", BuildRemoteAvatar, {.pose = Pose{{float(i), 0, 3}, {}}});
            streams.push_back(avatar->Get<AvatarModelObservable>());
        }
        stage.Step();
        for (int i = 0; i < 300; ++i) Frame();  // until each plays along
    }

    /// A packet for every avatar every other frame, as the room service brings them, and a frame of the app.
    void Frame() {
        stage.app.MakeCurrent();
        if (++step % 2 == 0) {
            const Bytes& packet = Stream()[next++ % Stream().size()];
            for (const auto& stream : streams) {
                relay::StreamReader reader(Value::Array{relay::ToWire(packet)});
                stream->ReadStream(reader, {});
            }
        }
        stage.Step();
    }
};

}  // namespace

int main() {
    {
        // The budget: a frame of the app in a room, without GL.
        Crowd few(10, true), many(100, true);
        const auto tenFrames = [](Crowd& crowd) {
            return [&crowd] {
                for (int i = 0; i < 10; ++i) crowd.Frame();
            };
        };
        const double fewSeconds = bench::MedianSeconds(31, tenFrames(few)) / 10;
        const double manySeconds = bench::MedianSeconds(31, tenFrames(many)) / 10;
        bench::Report("avatars.room_frame_10", fewSeconds * 1e3, "ms");
        bench::Report("avatars.room_frame_100", manySeconds * 1e3, "ms");
        bench::Report("avatars.growth", manySeconds / fewSeconds, "times");
    }
    Crowd few(10), many(100);
    // Ten frames a sample: one frame of a few avatars is too short to time alone.
    const auto tenFrames = [](Crowd& crowd) {
        return [&crowd] {
            for (int i = 0; i < 10; ++i) crowd.Frame();
        };
    };
    const double fewSeconds = bench::MedianSeconds(51, tenFrames(few)) / 10;
    const double manySeconds = bench::MedianSeconds(51, tenFrames(many)) / 10;
    bench::Report("avatars.frame_10", fewSeconds * 1e3, "ms");
    bench::Report("avatars.frame_100", manySeconds * 1e3, "ms");
    bench::Report("avatars.alone_growth", manySeconds / fewSeconds, "times");

    // Playback alone, between two packets: frames are decoded, blended and put on the skeleton.
    Crowd playing(10);
    playing.stage.app.MakeCurrent();
    for (int i = 0; i < 6; ++i) {
        const Bytes& packet = Stream()[playing.next++ % Stream().size()];
        for (const auto& stream : playing.streams) {
            relay::StreamReader reader(Value::Array{relay::ToWire(packet)});
            stream->ReadStream(reader, {});
        }
    }
    bench::Report("avatars.playback_allocations", double(bench::CountAllocations([&] { playing.stage.Step(10); })) / 10,
                  "calls");
}
