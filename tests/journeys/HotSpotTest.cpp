// The studio's hotspot by the window wall: one who steps onto its mat brings the guide for everybody; it says its
// text in the workspace's language with moving lips, pauses and replays, and on leaving drops what it lent.

#include <gtest/gtest.h>

#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/harness/Simulation.h"
#include "tools/content/hotspots/HotSpotSpawner.h"

namespace atrium::test {
namespace {

using content::PhaseFlags;
using content::PlaybackState;
using content::ToolHotSpot;

Ref<ToolHotSpot> HotSpot(const Client& client) {
    return client.Find<ToolHotSpot>();
}

TEST(HotSpot, TheZoneBringsItForAllItSpeaksTranslatedWithMovingLipsAndLetsGoOfItsObject) {
    Simulation sim;
    sim.EditConfig("studio", {{"speechToTextLocale", "es-es"}});
    Client& a = sim.Enter("host", "Studio");
    Client& b = sim.Enter("user", "Studio");
    for (Client* client : {&a, &b}) client->StandAt({3, 0, -2});
    ASSERT_TRUE(sim.RunUntil([&] { return HotSpot(a) && HotSpot(b); }, 10s));
    const auto phase = [](const Client& client) { return client.Ask([&] { return HotSpot(client)->CurrentPhase(); }); };
    const auto shown = [](const Client& client) {
        return client.Ask([&] { return HotSpot(client)->appearance->IsActiveSelf(); });
    };
    EXPECT_FALSE(shown(a) || shown(b)) << "nobody has called it yet";
    const auto part = [](const Client& client, std::string path) -> scene::Node& {
        return *client.Ask([&] { return HotSpot(client)->GetNode().Find(path); });
    };
    // When the synthesis delivers, and how often.
    double synthesised = -1;
    int syntheses = 0;
    a.Ask([&] {
        HotSpot(a)->textToSpeech->SpeechAudioGenerated.Add([&](float) {
            synthesised = sim.clock->Seconds();
            ++syntheses;
        });
        return 0;
    });

    // A steps onto the mat; after the zone's second, the guide comes for both.
    const Vec3 mat =
        a.Ask([] { return scene::FindFirst<content::HotSpotSpawner>()->GetNode().Parent()->Find("Zone")->Position(); });
    a.StandAt(mat);
    ASSERT_TRUE(sim.RunUntil([&] { return shown(a) && shown(b); }, 8s));
    // The text is translated into the workspace's Spanish, and that is what the card shows and the voice says.
    ASSERT_TRUE(sim.RunUntil(
        [&] { return a.Ask([&] { return HotSpot(a)->textInformation->text.find("estudio") != std::string::npos; }); },
        10s));
    for (Client* client : {&a, &b}) {
        const std::string card = client->Ask([&] { return HotSpot(*client)->textInformation->text; });
        EXPECT_NE(card.find("estudio"), std::string::npos) << card;
    }
    EXPECT_EQ(a.Requests("POST http://atrium.test/translator/").size(), 1u);
    EXPECT_TRUE(a.Requests("POST http://atrium.test/translator/")[0].url.ends_with("to=es&from=en"));

    // Two seconds after the synthesis, the action: the voice plays and the lips move.
    ASSERT_TRUE(sim.RunUntil([&] { return synthesised >= 0; }, 30s));
    ASSERT_TRUE(sim.RunUntil([&] { return phase(a) == PhaseFlags::Action; }, 4s));
    EXPECT_NEAR(sim.clock->Seconds() - synthesised, 2.0, 0.1);
    ASSERT_TRUE(sim.RunUntil([&] { return phase(b) == PhaseFlags::Action; }, 30s));
    const auto lips = [](const Client& client) {
        return client.Ask(
            [&] { return HotSpot(client)->character->Get<content::ToolHotSpotCharacterManager>()->Opening(); });
    };
    std::set<float> openings;
    sim.RunUntil([&] { return openings.insert(lips(a)), openings.size() >= 3; }, 5s);
    EXPECT_GE(openings.size(), 3u) << "the mouth follows the shapes of the words";
    EXPECT_EQ(a.Ask([&] { return HotSpot(a)->PreviousToLanguage(); }), "es-ES");

    // Pause freezes the lips and the audio; play goes on.
    a.Poke(part(a, "Shown/Panel/PlayerBar/Pause"));
    ASSERT_TRUE(sim.RunUntil(
        [&] { return a.Ask([&] { return HotSpot(a)->GetPlaybackState(); }) == PlaybackState::Pause; }, 2s));
    sim.Run(0.3s);
    const float frozen = lips(a);
    sim.Run(1s);
    EXPECT_EQ(lips(a), frozen);
    a.Poke(part(a, "Shown/Panel/PlayerBar/Play"));
    ASSERT_TRUE(
        sim.RunUntil([&] { return a.Ask([&] { return HotSpot(a)->GetPlaybackState(); }) == PlaybackState::Play; }, 2s));

    // The phase ends a second after the audio: idle, and the mouth shut.
    ASSERT_TRUE(sim.RunUntil([&] { return phase(a) == PhaseFlags::Idle; }, 30s));
    EXPECT_EQ(lips(a), 0.0f);

    // Replay speaks again without a new synthesis or translation.
    synthesised = -1;
    a.Poke(part(a, "Shown/Panel/ReplayBar/Replay"));
    ASSERT_TRUE(sim.RunUntil([&] { return phase(a) == PhaseFlags::Action; }, 5s));
    EXPECT_LT(synthesised, 0) << "no new synthesis";
    EXPECT_EQ(syntheses, 1);
    EXPECT_EQ(a.Requests("POST http://atrium.test/translator/").size(), 1u);

    // B takes the crystal; when A leaves the mat, the guide goes and the crystal is back on its stand.
    const auto object = [](const Client& client) {
        return client.Ask([&] { return Ref<scene::Node>(HotSpot(client)->optionalObjectAndAudio); });
    };
    const Vec3 stand = b.Ask([&] { return object(b)->Position(); });
    b.StandBefore(*object(b), 0.45f);
    ASSERT_TRUE(b.Grab(*object(b)));
    b.MoveHandBy({0, 0.3f, 0.2f});
    ASSERT_GT(glm::distance(b.Ask([&] { return object(b)->Position(); }), stand), 0.1f);
    a.StandAt({3, 0, -2});
    ASSERT_TRUE(sim.RunUntil([&] { return !shown(a) && !shown(b); }, 8s));
    EXPECT_EQ(phase(b), PhaseFlags::Disappear);
    EXPECT_FALSE(b.Ask([&] { return object(b)->Get<toolkit::Interactable>()->IsGrabbed(); }));
    EXPECT_LT(glm::distance(b.Ask([&] { return object(b)->Position(); }), stand), 0.01f);
    EXPECT_EQ(a.log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test
