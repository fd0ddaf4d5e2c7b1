// Voice in the studio: someone speaking as another sees them, the same person muted, and the user's own mute icon.

#include "people/avatar/spawn/NetworkManager.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/audio/Microphone.h"
#include "platform/relay/Client.h"
#include "tests/stage/Speech.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/room/ILocalVoice.h"

namespace atrium::tour {

namespace {

using namespace std::chrono_literals;

/// Says vowels while `talking`, and is silent otherwise.
class TalkingMicrophone final : public audio::IMicrophone {
public:
    bool talking = false;

    std::string Name() const override { return "Talking"; }
    void Capture(double seconds, std::vector<float>& samples) override {
        _owed += std::min(seconds, 2.0) * audio::kMicrophoneRate;
        for (; _owed >= 1; _owed -= 1) samples.push_back(talking ? _speech[_place++ % _speech.size()] : 0.f);
    }

private:
    std::vector<float> _speech = test::Speech(3, "AAOAEA");
    size_t _place = 0;
    double _owed = 0;
};

}  // namespace

void Voice(Album& album) {
    test::Simulation sim;
    auto microphone = std::make_shared<TalkingMicrophone>();
    test::Client& host =
        sim.Enter("host", "Studio", {.prepare = [microphone] { Provide<audio::IMicrophone>(microphone); }});
    test::Client& user = sim.Enter("user", "Studio");
    sim.RunUntil(
        [&] {
            return host.Ask([] { return voice::DissonanceHandler::isRunning(); }) &&
                   user.Ask([] { return voice::DissonanceHandler::isRunning(); });
        },
        10s);
    host.TeleportTo({0.5f, 0, 1});
    host.LookAt({0.5f, 1.6f, -1});
    user.TeleportTo({0.5f, 0, -0.4f});
    user.LookAt({0.5f, 1.55f, 1});
    sim.Run(1s);

    microphone->talking = true;
    sim.Run(1.2s);
    user.Screenshot(album.Next("speaking"));
    user.LookAt({0.5f, 1.45f, 1});
    user.StandAt({0.5f, 0, 0.35f});
    sim.Run(0.15s);
    user.Screenshot(album.Next("open-mouth"));
    microphone->talking = false;

    host.Ask([] {
        Port<room::ILocalVoice>().SetMute(true);
        return 0;
    });
    user.StandAt({0.5f, 0, -0.4f});
    user.LookAt({0.5f, 1.55f, 1});
    sim.Run(1.5s);
    user.Screenshot(album.Next("muted-mark"));
    host.Screenshot(album.Next("own-mute-icon"));
}

}  // namespace atrium::tour
