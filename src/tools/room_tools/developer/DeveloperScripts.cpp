/*
 * Separate components that exercise the platform one piece at a time: joining a relay room,
 * copying points to bytes, turning a node with the head and filling a grid with avatars. They
 * don't call one another, and a registration function at the end gives each a name. The connection
 * goes from event to event: connected leads to a join, and a failed join leads to a create. The
 * byte writer and the avatar grid are coroutines that spread their work over frames.
 */
#include "tools/room_tools/developer/DeveloperScripts.h"

#include <cstring>

#include "platform/audio/AudioListener.h"
#include "platform/base/Random.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/Room.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"

namespace atrium::room_tools {

using scene::Node;

// Test connection.

std::string PhotonTestConnect::RoomName(TestRooms room) {
    switch (room) {
        case TestRooms::RoomA: return "RoomA";
        case TestRooms::RoomB: return "RoomB";
        case TestRooms::RoomC: return "RoomC";
    }
    // Reached only by a value outside the enumerators, which then shares RoomA.
    return "RoomA";
}

void PhotonTestConnect::OnStart() {
    if (graphics::Camera::All().empty()) {
        Node& camera = Node::Create("Camera");
        camera.Add<graphics::Camera>();
        camera.Add<audio::AudioListener>();
    }
    // The handlers are added before Connect, so that no event of the connection can come too early
    // for them.
    relay::RelayEvents& news = relay::RelayEvents::Current();
    news.OnConnectedToMaster.Add(this, &PhotonTestConnect::_onConnectedToMaster);
    news.OnJoinedRoom.Add(this, &PhotonTestConnect::_onJoinedRoom);
    news.OnJoinFailed.Add(this, &PhotonTestConnect::_onJoinFailed);
    relay::Client& client = relay::Client::Current();
    // A client that is already connected has its handler called directly, as the join starts
    // nowhere else.
    if (client.IsReady()) {
        _onConnectedToMaster();
    } else {
        client.Connect();
    }
}

void PhotonTestConnect::OnUpdate() {
    if (!xr::Input::Current().WasPressed(xr::Key::M)) return;
    relay::Client& client = relay::Client::Current();
    if (const Ref<relay::Room> room = client.CurrentRoom()) room->SetMaster(client.Me());
}

void PhotonTestConnect::OnDisable() {
    // The handlers go first, so that nothing raised by the disconnect reaches this component.
    relay::RelayEvents::Current().RemoveAll(this);
    relay::Client::Current().Disconnect();
}

void PhotonTestConnect::_onConnectedToMaster() {
    Log::Info("Connected to master");
    relay::Client& client = relay::Client::Current();
    // Set before the join, so that a failure reported at any time afterwards finds it.
    _tried = true;
    if (!client.JoinRoom(RoomName(testRoom))) client.CreateRoom(RoomName(testRoom));
}

// A room that is not there is made.
void PhotonTestConnect::_onJoinFailed(int code, const std::string& message) {
    Log::Info("Join failed {} {}", code, message);
    // The exchange clears the flag, so one attempt leads to one create here; a further failure is
    // only logged.
    if (std::exchange(_tried, false)) relay::Client::Current().CreateRoom(RoomName(testRoom));
}

// Points to bytes.

Bytes ByteArrayTest::ToArray(std::span<const drawing::HitDataPoint> points, Bytes& stream, bool compress) {
    // The bytes are the points' raw memory, so their layout is that of the struct in this build.
    // The stream stays uncompressed even when the result is compressed.
    stream.resize(points.size() * sizeof(drawing::HitDataPoint));
    std::memcpy(stream.data(), points.data(), stream.size());
    return compress ? Gzip(stream) : stream;
}

void ByteArrayTest::OnStart() {
    stream.reserve(4096);
    Random& random = Random::Current();
    for (int i = 0; i < 80; ++i) {
        // One number serves all three coordinates, so the points lie on the line x = y = z.
        const float r = random.Unit();
        list.push_back({.Preview = false,
                        .Priority = random.Range(0, 5),
                        .Seed = 0,
                        .Pressure = random.Unit(),
                        .Position = {r, r, r},
                        .Rotation = Euler(1, 1, 1)});
    }
    Run(_writeEvery());
}

Task<> ByteArrayTest::_writeEvery() {
    co_await Seconds(1);
    while (true) {
        ToArray(list, stream, false);
        ++_writes;
        // The loop has no exit of its own, and this wait holds it to about 50 writes a second.
        co_await Seconds(0.02f);
    }
}

// Gyroscope camera.

Quat FlyCam::_attitude() {
    const Ref<Node> head = toolkit::Rig::Head();
    return head ? head->Rotation() : Quat();
}

void FlyCam::OnStart() {
    initialYAngle = ToEuler(GetNode().Rotation()).y;
}

void FlyCam::OnUpdate() {
    Quat rotation = _attitude() * Euler(0, 0, 180);
    rotation = Euler(90, 180, 0) * rotation;
    // Read before the calibration, which the next line takes off: with 30, the node turns 30
    // degrees back about the vertical axis.
    appliedGyroYAngle = ToEuler(rotation).y;
    GetNode().SetRotation(Euler(0, -calibrationYAngle, 0) * rotation);
}

// Avatars in a grid.

Task<> Spawner::_spawn() {
    while (!scene::FindFirst<AvatarDriverStandIn>()) co_await NextFrame();
    // The random wait keeps several spawners from starting in the same frame.
    co_await Seconds(Random::Current().Range(0.f, 2.f));
    const scene::Template avatar = scene::FindTemplate(avatarPrefab);
    if (!avatar) co_return Log::Warning("There is no avatar template \"{}\"", avatarPrefab);
    // Taken once, so moving the node during the spawn doesn't bend the grid.
    const Vec3 origin = GetNode().Position();
    const float yaw = ToEuler(GetNode().Rotation()).y;
    for (int i = 0; i < int(grid.x); ++i) {
        for (int j = 0; j < int(grid.y); ++j) {
            Node& each = scene::Instantiate(avatar);
            // The steps follow the world's axes, whatever the yaw: spacing 2, i 1 and j 3 give an
            // offset of (2, 0, 6).
            each.SetPosition(origin + Vec3(spacing * float(i), 0, spacing * float(j)));
            each.SetRotation(Euler(0, yaw, 0));
            ++_spawned;
            // Spreads the cost of instantiating: a grid of 3 by 4 takes 48 frames.
            for (int frame = 0; frame < 4; ++frame) co_await NextFrame();
        }
    }
}

void RegisterDeveloperScripts() {
    using scene::RegisterComponent;
    RegisterComponent<PhotonTestConnect>("PhotonTestConnect");
    RegisterComponent<ByteArrayTest>("ByteArrayTest");
    RegisterComponent<FlyCam>("FlyCam");
    RegisterComponent<AvatarDriverStandIn>("AvatarDriverStandIn");
    RegisterComponent<Spawner>("Spawner");
    RegisterComponent<TestSrcipt>("TestSrcipt");
    RegisterComponent<RecordingCameras>("RecordingCameras");
    RegisterComponent<AssetPanelPlaceholder>("AssetPanelPlaceholder");
}

}  // namespace atrium::room_tools
