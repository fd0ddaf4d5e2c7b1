#include <gtest/gtest.h>

#include <cmath>

#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "platform/audio/Speakers.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/SpeechFixtures.h"
#include "world/room/ILocalVoice.h"

namespace atrium::test {
namespace {

using voice::DissonanceHandler;

/// A user whose microphone says the speech fixtures it is given.
struct Dictating {
    std::shared_ptr<FixtureMicrophone> microphone = std::make_shared<FixtureMicrophone>();
    ClientOptions Options() const {
        return {.prepare = [microphone = microphone] { Provide<audio::IMicrophone>(microphone); }};
    }
};

bool VoiceRuns(const Client& user) {
    return user.Ask([] { return DissonanceHandler::isRunning(); });
}

bool IsMuted(const Client& user) {
    return user.Ask([] { return Port<room::ILocalVoice>().IsMuted(); });
}

float Loudness(const audio::LoopbackSpeakers& speakers, double seconds) {
    const size_t count = std::min(speakers.heard.size(), size_t(seconds * 48000 * 2));
    double sum = 0;
    for (size_t i = speakers.heard.size() - count; i < speakers.heard.size(); ++i) {
        sum += double(speakers.heard[i]) * speakers.heard[i];
    }
    return count ? float(std::sqrt(sum / double(count))) : 0.f;
}

TEST(Speech, DictationOnTheSamplePanelMutesWritesLinesUndoesTypesAndEndsInSilence) {
    Simulation sim;
    Dictating a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    auto& speakers = user.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user); }, 10s));
    // The sample panel stands before the host, as the developer hall has it.
    host.Ask([&] {
        scene::Node& stand = scene::Node::Create("Dictation");
        stand.SetPosition(toolkit::Rig::Head()->Position() + Vec3{0, -0.2f, 0.8f});
        voice::AddSpeechInputSample(stand, "Sample");
        return 0;
    });
    host.Wait(0.3f);
    const std::string panel = "Dictation/Sample/Card/";
    host.StandBefore(host.At(panel + "TextField"), 0.6f);
    // The panel's buttons are pressed as a canvas's are: pointed at, with the trigger.
    auto press = [&](const std::string& button) {
        host.PointAndClick(host.Ask([&] { return host.At(panel + button).Position(); }));
        host.Wait(0.1f);
    };
    auto field = [&] { return host.Ask([&] { return host.At(panel + "TextField").Get<canvas::Text>()->text; }); };

    press("Start");
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return !host.Ask([] { return voice::InputManager::Instance()->SpeechHandler()->Current() == nullptr; });
        },
        5s));
    EXPECT_TRUE(IsMuted(host));
    host.Ask([] {
        Port<room::ILocalVoice>().SetMute(false);
        return 0;
    });
    EXPECT_TRUE(IsMuted(host));

    // The words show as they are heard, then stand as a line.
    a.microphone->Say("meet_tomorrow");
    std::vector<std::string> shown;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            std::string now = field();
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            return now.ends_with("\n");
        },
        30s))
        << fmt::format("{}", fmt::join(shown, " | "));
    const std::string line = field();
    EXPECT_TRUE(line.starts_with("we will meet")) << line;
    EXPECT_TRUE(std::ranges::any_of(shown, [](const std::string& s) { return !s.empty() && !s.ends_with("\n"); }));

    press("Undo");
    EXPECT_EQ(field(), "");
    press("Redo");
    EXPECT_EQ(field(), line);

    // Key lets the host type on the line.
    press("Key");
    host.Ask([] {
        xr::Input::Current().FeedKey(xr::Key::Period, true);
        xr::Input::Current().FeedText(".");
        return 0;
    });
    host.Wait(0.1f);
    host.Ask([] {
        xr::Input::Current().FeedKey(xr::Key::Period, false);
        return 0;
    });
    EXPECT_EQ(field(), line.substr(0, line.size() - 1) + ".\n");

    // Ten seconds after the last words the session ends by itself, and the others hear the host again.
    ASSERT_TRUE(sim.RunUntil([&] { return !IsMuted(host); }, 20s));
    EXPECT_TRUE(host.log.Has("No Recognition for 10, timeout"));
    EXPECT_TRUE(host.Ask([] { return voice::InputManager::Instance()->SpeechHandler()->Current() == nullptr; }));
    sim.Run(1s);
    a.microphone->Say("thank_you");
    float loudest = 0;
    for (int i = 0; i < 100; ++i) {
        sim.Step();
        loudest = std::max(loudest, Loudness(speakers, 0.2));
    }
    EXPECT_GT(loudest, 0.005f);
}

}  // namespace
}  // namespace atrium::test
