// Two users in the studio on a network with a 20 ms round trip, one of them speaking at the default quality: how long
// a word takes from the mouth to the other's ear, in simulated time, and what speech and silence cost a speaker.

#include "people/voice/handler/DissonanceHandler.h"
#include "platform/audio/Microphone.h"
#include "platform/relay/Client.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Speech.h"

using namespace atrium;
using namespace atrium::test;

namespace {

struct Cost {
    int64_t voiceBytes, wireBytes;
};

Cost Spend(Client& speaker, Simulation& sim, double seconds) {
    const auto transport = speaker.Ask([] { return voip::VoiceTransport::Current(); });
    const int64_t voice = transport->bytesSent;
    const int64_t wire = speaker.Ask([] { return relay::Client::Current().traffic.bytesOut; });
    sim.Run(Duration(seconds));
    return {transport->bytesSent - voice, speaker.Ask([] { return relay::Client::Current().traffic.bytesOut; }) - wire};
}

}  // namespace

int main() {
    Simulation sim;
    auto mouth = std::make_shared<TalkingMicrophone>();
    Client& a = sim.Enter("host", "Studio", {.prepare = [mouth] { Provide<audio::IMicrophone>(mouth); }});
    Client& b = sim.Enter("user", "Studio");
    auto& ear = b.Listen();
    for (Device* device : {a.device, b.device}) device->delay = 0.01;
    sim.RunUntil([&] { return b.Ask([] { return voice::DissonanceHandler::isRunning(); }); }, 20s);
    sim.Run(2s);

    // Silence first: what it costs over the pose stream and the rest is the baseline.
    constexpr double kSeconds = 20;
    const Cost silent = Spend(a, sim, kSeconds);

    // The ear plays on the same clock as the mouth: its count of frames says when a sound arrived.
    const size_t heardBefore = ear.heard.size() / 2;
    mouth->talking = true;
    const Cost talking = Spend(a, sim, kSeconds);
    size_t onset = heardBefore;
    while (onset < ear.heard.size() / 2 && std::abs(ear.heard[2 * onset]) + std::abs(ear.heard[2 * onset + 1]) < 0.02f)
        ++onset;
    bench::Report("voice.delay_ms", double(onset - heardBefore) / 48000 * 1000, "ms");
    bench::Report("voice.kbit_per_speaker", double(talking.wireBytes - silent.wireBytes) * 8 / kSeconds / 1000,
                  "kbit/s");
    bench::Report("voice.payload_kbit_per_speaker", double(talking.voiceBytes) * 8 / kSeconds / 1000, "kbit/s");
    bench::Report("voice.silent_kbit", double(silent.voiceBytes) * 8 / kSeconds / 1000, "kbit/s");
}
