// A ball pulled into one hand with its physics toggle, as its holder and the other user see it, and its throw.

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

/// The ball that the master spawned into the hand that asked, rather than one of the studio's own.
Ref<scene::Node> PulledBall(const test::Client& client) {
    return client.Ask([&] {
        for (const Ref<objects::BuiltInModel>& model : client.FindAll<objects::BuiltInModel>()) {
            const Ref<relay::View> view = model->Get<relay::View>();
            if (view && !view->SpawnData().empty()) return Ref<scene::Node>(model->GetNode());
        }
        return Ref<scene::Node>();
    });
}

}  // namespace

void Physics(Album& album) {
    test::Simulation sim;
    test::Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    host.StandAt({0, 0, 0});
    user.StandAt({0.3f, 0, 1.6f});
    user.LookAt({0, 1.2f, 0});
    host.Press(test::Button::Grip);
    const Pose hand = host.HandPose();
    host.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{
            .tool = objects::kPhysicsBallTemplate, .senderId = uint8_t(relay.Me().ActorNumber()), .autoGrab = true};
        request.SetPose(hand);
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        return 0;
    });
    sim.RunUntil([&] { return bool(PulledBall(host)) && bool(PulledBall(user)); }, 5s);
    sim.Run(1s);
    const Ref<scene::Node> ball = PulledBall(host);
    host.MoveHand(
        {host.At("Head").Position() + host.At("Head").Rotation() * Vec3(0.1f, -0.3f, 0.7f), host.HandPose().rotation});
    host.LookAt(host.Ask([&] { return ball->Position(); }) + kUp * 0.2f);
    host.Wait(0.5f);
    host.Screenshot(album.Next("ball-in-the-hand-and-its-toggle"));
    // From before the host and to the side, clear of the host's body.
    const Vec3 held = user.Ask([&] { return ball->Position(); });
    user.StandAt(Vec3(held.x, 0, held.z) + Vec3(0.55f, 0, 0.65f));
    user.LookAt(held + kUp * 0.15f);
    user.Wait(0.5f);
    user.Screenshot(album.Next("the-other-sees-a-greyed-toggle"));
    user.StandAt({0.3f, 0, 3});
    user.LookAt({0, 1.6f, 0});
    host.MoveHandBy({0, 0.3f, 0});
    host.Throw({0.5f, 4, 5});
    sim.Run(0.15s);
    user.Screenshot(album.Next("the-throw-seen-by-the-other"));
}

}  // namespace atrium::tour
