/*
 * Drives the speech features end to end in a simulated studio: dictation into a panel and into
 * notes, translation and synthesis for a hotspot, and a socket prototype that plays what a server
 * spreads. Each test enters clients into one Simulation, reads or changes a client's state through
 * Ask, and lets time pass with RunUntil, Run, Wait or Step, because results can arrive some steps
 * after they are asked for. Whether a user can be heard is judged at the other end, by the
 * loudness in a listener's loopback speakers. The microphone and the stream server stay in the
 * tests' hands, so words, frames and outages come at chosen moments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "people/voice/dictation/Dictation.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/MicrophoneStreamPlayback.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "people/voice/synthesis/AzureTranslation.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/Speakers.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/harness/SpeechStreamServer.h"
#include "tests/stage/Process.h"
#include "tests/stage/SpeechFixtures.h"
#include "tests/stage/TemporaryFolder.h"
#include "world/room/ILocalVoice.h"

namespace atrium::test {
namespace {

using voice::DissonanceHandler;

/// A user whose microphone says the speech fixtures it is given.
struct Dictating {
    std::shared_ptr<FixtureMicrophone> microphone = std::make_shared<FixtureMicrophone>();
    ClientOptions Options() const {
        // The lambda copies the shared pointer, so the client and the test hold the same
        // microphone and a later Say reaches a client that is already running.
        return {.prepare = [microphone = microphone] { Provide<audio::IMicrophone>(microphone); }};
    }
};

bool VoiceRuns(const Client& user) {
    return user.Ask([] { return DissonanceHandler::isRunning(); });
}

bool IsMuted(const Client& user) {
    return user.Ask([] { return Port<room::ILocalVoice>().IsMuted(); });
}

// The root mean square of the newest samples, counted at 96,000 a second over both channels: 0.2 s
// is the last 19,200 values. If fewer have been heard, all of them are used, which also keeps the
// start index below from wrapping.
float Loudness(const audio::LoopbackSpeakers& speakers, double seconds) {
    const size_t count = std::min(speakers.heard.size(), size_t(seconds * 48000 * 2));
    double sum = 0;
    for (size_t i = speakers.heard.size() - count; i < speakers.heard.size(); ++i) {
        sum += double(speakers.heard[i]) * speakers.heard[i];
    }
    // Before anything has been heard the count is zero, and the answer is silence instead of a
    // division by zero.
    return count ? float(std::sqrt(sum / double(count))) : 0.f;
}

// One dictation session is followed through its whole life, and the steps depend on each other:
// undo, redo and typing work on the line that was spoken, and the silence that ends the session is
// counted from those words.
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
        // The position is fetched through Ask at each press, and the click is made outside it, as
        // it is input from the user and not a call into the scene.
        host.PointAndClick(host.Ask([&] { return host.At(panel + button).Position(); }));
        host.Wait(0.1f);
    };
    auto field = [&] { return host.Ask([&] { return host.At(panel + "TextField").Get<canvas::Text>()->text; }); };

    press("Start");
    // The session does not have to exist as soon as the button is pressed, so the test waits for a
    // current one before it looks at the mute.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return !host.Ask([] { return voice::InputManager::Instance()->SpeechHandler()->Current() == nullptr; });
        },
        5s));
    EXPECT_TRUE(IsMuted(host));
    // Unmuting by hand in the middle of a session must have no effect: the mute belongs to the
    // dictation until it ends.
    host.Ask([] {
        Port<room::ILocalVoice>().SetMute(false);
        return 0;
    });
    EXPECT_TRUE(IsMuted(host));

    // The words show as they are heard, then stand as a line.
    a.microphone->Say("coffee");
    std::vector<std::string> shown;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            // Runs at every poll and keeps a text only when it differs from the last one kept, so
            // `shown` is the sequence of distinct texts. The closing newline marks the finished
            // line.
            std::string now = field();
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            return now.ends_with("\n");
        },
        30s))
        << fmt::format("{}", fmt::join(shown, " | "));
    const std::string line = field();
    EXPECT_TRUE(line.starts_with("i would like")) << line;
    // At least one text without a newline must have been seen, which proves that unfinished words
    // were shown and not just the final line.
    EXPECT_TRUE(std::ranges::any_of(shown, [](const std::string& s) { return !s.empty() && !s.ends_with("\n"); }));

    press("Undo");
    EXPECT_EQ(field(), "");
    press("Redo");
    EXPECT_EQ(field(), line);

    // Key lets the host type on the line.
    press("Key");
    host.Type(".");
    // The typed character lands before the line's newline, not after it: "abc\n" becomes "abc.\n".
    EXPECT_EQ(field(), line.substr(0, line.size() - 1) + ".\n");

    // Ten seconds after the last words the session ends by itself, and the others hear the host again.
    ASSERT_TRUE(sim.RunUntil([&] { return !IsMuted(host); }, 20s));
    EXPECT_TRUE(host.log.Has("No Recognition for 10, timeout"));
    EXPECT_TRUE(host.Ask([] { return voice::InputManager::Instance()->SpeechHandler()->Current() == nullptr; }));
    sim.Run(1s);
    a.microphone->Say("thank_you");
    float loudest = 0;
    // The loudest of the windows counts, since speech takes time to arrive and has pauses; a
    // single reading could fall into a gap.
    for (int i = 0; i < 100; ++i) {
        sim.Step();
        loudest = std::max(loudest, Loudness(speakers, 0.2));
    }
    EXPECT_GT(loudest, 0.005f);
}

/// A note that takes dictation, as sticky notes will: it shows the phrases that land on it.
class FixtureNote : public scene::Component, public voice::dictation::IDictationTarget {
public:
    // The callbacks in the order they came, errors by their message, so that a test can compare
    // the whole course of a session at once.
    std::vector<std::string> told;
    std::string text;
    void StartRecording() override { voice::dictation::InputManager::Instance()->StartSpeechText(*this); }
    void StopRecording() override { voice::dictation::InputManager::Instance()->StopSpeechText(*this); }
    void OnRecordingStarted() override { told.push_back("recording"); }
    void OnRecordingStopped() override { told.push_back("stopped"); }
    void OnError(const std::string& message) override { told.push_back(message); }
    // Just finished phrases are collected, as UpdateText drops the interim ones; a text that is
    // not empty therefore means that a phrase was completed.
    void SetText(const voice::dictation::TextResult& result) override { text += result.Text + "\n"; }
    void UpdateText(const voice::dictation::TextResult&) override {}
    Object& Owner() override { return *this; }
};

// Besides answering, this moves the simulation on by 100 steps, whether or not speech is heard
// early, so callers must expect time to have passed.
bool HearsSpeech(Simulation& sim, FixtureMicrophone& microphone, const audio::LoopbackSpeakers& speakers) {
    microphone.Say("thank_you");
    float loudest = 0;
    for (int i = 0; i < 100; ++i) {
        sim.Step();
        loudest = std::max(loudest, Loudness(speakers, 0.2));
    }
    return loudest > 0.005f;
}

// Two notes compete for one dictation slot. The first holds it until it is stopped, then the
// second gets it and loses it through an error; after both endings the other user must hear the
// host again.
TEST(Speech, DictationIntoANoteKeepsTheSlotAndGivesTheVoiceBackAfterAStopAndAnError) {
    Simulation sim;
    Dictating a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    auto& speakers = user.Listen();
    ASSERT_TRUE(sim.RunUntil([&] { return VoiceRuns(host) && VoiceRuns(user); }, 10s));
    auto [first, second] = host.Ask([] {
        return std::pair{Ref<FixtureNote>(&scene::Node::Create("First note").Add<FixtureNote>()),
                         Ref<FixtureNote>(&scene::Node::Create("Second note").Add<FixtureNote>())};
    });
    host.Ask([&] {
        first->StartRecording();
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return !first->told.empty(); }); }, 5s));
    EXPECT_EQ(host.Ask([&] { return first->told; }), std::vector<std::string>{"recording"});
    host.Ask([&] {
        second->StartRecording();
        return 0;
    });
    // No step is run between the request and this check, so the refusal has to come within
    // StartRecording itself. It must also leave the first note's session alone, which the words
    // that follow show.
    EXPECT_EQ(host.Ask([&] { return second->told; }), std::vector<std::string>{"Slot already occupied"});
    a.microphone->Say("coffee");
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return !first->text.empty(); }); }, 30s));
    EXPECT_TRUE(host.Ask([&] { return first->text; }).starts_with("i would like"))
        << host.Ask([&] { return first->text; });
    host.Ask([&] {
        first->StopRecording();
        return 0;
    });
    // Two entries are "recording" and the answer to the stop, which may come some steps after
    // StopRecording.
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return first->told.size() == 2; }); }, 10s));
    EXPECT_TRUE(host.Ask([&] { return second->text.empty(); }));
    EXPECT_TRUE(HearsSpeech(sim, *a.microphone, speakers));

    // Speech that matches nothing ends the session too: the recogniser is told so here.
    host.Ask([] {
        auto script = std::make_shared<speech::ScriptedRecognizers>();
        script->phrases = {{"", 0.5}};
        // The replacement has to stand before the second note starts, so that its session is the
        // one that meets the unmatched phrase.
        Provide<speech::IRecognizers>(script);
        return 0;
    });
    host.Ask([&] {
        second->StartRecording();
        return 0;
    });
    // Four entries, because the note still holds the refusal from its first try: that one, then
    // the start, the error and the stop. The error is reported before the session is closed.
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return second->told.size() >= 4; }); }, 10s));
    EXPECT_EQ(
        host.Ask([&] { return second->told; }),
        (std::vector<std::string>{"Slot already occupied", "recording", "Speech could not be recognized", "stopped"}));
    EXPECT_TRUE(HearsSpeech(sim, *a.microphone, speakers));
}

/// Counts how often the mouth shape changes while a clip plays, as a character's face would follow it.
int MouthMoves(const std::vector<voice::VisemeArgs>& visemes) {
    int moves = 0;
    // Counting starts at the second entry, so an empty list or a single shape gives 0; the shapes
    // 0, 0, 3, 0 give 2.
    for (size_t i = 1; i < visemes.size(); ++i) moves += visemes[i].visemeID != visemes[i - 1].visemeID;
    return moves;
}

// The translation's result is the text that is then spoken, so the first half runs in that order;
// the batch tool runs as a process of its own and is judged by its exit code, output and files.
TEST(Speech, ATranslatingHotspotSpeaksItsTextInEnglishAndTheBatchToolWritesItsFiles) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // The hotspot: its translation and its voice, with the character's mouth.
    auto [translation, speaker] = host.Ask([] {
        scene::Node& hotspot = scene::Node::Create("Hotspot");
        hotspot.AddChild("Character").Add<audio::AudioSource>();
        return std::pair{std::shared_ptr<voice::AzureTranslation>(voice::AzureTranslation::FromSettings()),
                         Ref<voice::TextToSpeech>(&hotspot.Add<voice::TextToSpeech>())};
    });
    // The target language comes before the source, as the address checked below confirms with
    // to=en&from=es.
    auto translated = host.Ask([&] { return translation->Translate("Buenos días", "en", "es"); });
    ASSERT_TRUE(sim.RunUntil([&] { return translated.IsDone(); }, 10s));
    ASSERT_EQ(translated.Result(), "Good morning");
    const auto posts = host.Requests("POST http://atrium.test/translator/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].url.ends_with("translate?to=en&from=es")) << posts[0].url;

    float length = 0;
    host.Ask([&] {
        // The handler is attached before the speech is asked for, so the event cannot be missed;
        // `length` stays 0 until it fires.
        speaker->SpeechAudioGenerated.Add(&*speaker, [&](float seconds) { length = seconds; });
        speaker->GenerateSpeechFromText(*translated.Result(), "en-US", "f");
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return length > 0; }, 30s));
    const auto clip = host.Ask([&] { return speaker->audioSource->clip; });
    EXPECT_EQ(clip->Rate(), 24000);
    // The clip is padded to whole seconds: its frames divide by its rate without a rest.
    EXPECT_EQ(clip->FrameCount() % 24000, 0u);
    EXPECT_FLOAT_EQ(length, clip->Length());
    auto loudest = [&](size_t from, size_t to) {
        float most = 0;
        for (size_t i = from; i < to; ++i) most = std::max(most, std::abs(clip->Samples()[i]));
        return most;
    };
    // The clip opens with a second of silence, checked up to 1,200 frames (0.05 s) before its end
    // to leave a margin. The speech is then looked for between the first and the last second.
    EXPECT_LT(loudest(0, 24000 - 1200), 0.01f);
    EXPECT_GT(loudest(24000, clip->FrameCount() - 24000), 0.1f);
    EXPECT_GT(MouthMoves(*host.Ask([&] { return speaker->audioItem.VisemeList; })), 4);

    // A pair that the service does not have is an error that the hotspot can show.
    auto refused = host.Ask([&] { return translation->Translate("Guten Morgen", "en", "de"); });
    ASSERT_TRUE(sim.RunUntil([&] { return refused.IsDone(); }, 10s));
    // A refusal gives an empty result, not an exception; the reason is kept in LastError, which
    // names the pair as source-target.
    EXPECT_EQ(refused.Result(), std::nullopt);
    EXPECT_EQ(translation->LastError(), "The language pair de-en is not available.");
    EXPECT_TRUE(host.log.Has("AzureTranslation: Bad Request"));

    // The batch tool: three items, one of them empty, become two files.
    TemporaryFolder folder;
    WriteFile(folder / "batch.json", AsBytes(R"({"outputDirectory": "out", "speechItems": [
        {"fileName": "welcome", "message": "Welcome to the studio."},
        {"fileName": "empty", "message": " "},
        {"fileName": "bye.wav", "message": "See you next week."}]})"));
    Process batch({BuiltProgram("atrium-speech-batch"), (folder / "batch.json").string()});
    // An item without text is left out but does not fail the run: the exit code is still 0, and
    // the summary counts 2 of 3.
    EXPECT_EQ(batch.Wait(), 0);
    EXPECT_NE(batch.Output().find("Processing complete! Successfully generated 2/3 files."), std::string::npos)
        << batch.Output();
    // A file name without an extension gets .mp3, while one that brings its own, such as bye.wav,
    // keeps it. The relative output directory lies beside the batch file.
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "welcome.mp3"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "bye.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "empty.mp3"));
}

/// Half a second of a 440 Hz tone at half strength, 16 kHz mono, after a canonical 44-byte header.
Bytes ToneWav() {
    Bytes wav(44, 0);
    // Just these tags are written; the other header bytes, the sizes and rate among them, stay
    // zero, so playback cannot depend on them.
    std::memcpy(wav.data(), "RIFF", 4);
    std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
    for (int i = 0; i < 8000; ++i) {
        const auto sample = int16_t(16000 * std::sin(2 * 3.14159265 * 440 * i / 16000));
        // WAV samples are little-endian, so the low byte goes first. The cast to unsigned makes
        // the split well defined for negative values: -2 is 0xFFFE and gives FE, then FF.
        wav.push_back(uint8_t(uint16_t(sample) & 0xff));
        wav.push_back(uint8_t(uint16_t(sample) >> 8));
    }
    return wav;
}

// One connection is taken through joining, events, sound, garbage, an outage and a silent server.
// The counts in the logs and in `server.heard` run on from stage to stage, so a step added in the
// middle shifts the numbers expected later.
TEST(Speech, TheStreamPrototypeJoinsPlaysWhatIsSpreadComesBackAndDropsGarbage) {
    Simulation sim;
    SpeechStreamServer server(sim.network, "speech.test");
    // The answer ends in a line break, which must be gone from the address in the join message.
    sim.network.ServeHttp("ip.test",
                          [](const net::Request&) { return net::Response{.status = 200, .body = "203.0.113.7\r\n"}; });
    Client& tester =
        sim.Enter("tester", "Solo",
                  {.settings = {{"speechStreamServer", server.Address()}, {"publicIpService", "http://ip.test/"}}});
    Client& quiet = sim.Enter("visitor", "Solo");
    auto& speakers = tester.Listen();
    // The prototype's own lines are plain "Connect" and "Disconnect"; the relay's client says "Connect" too.
    const int connects = tester.log.Count("Connect");
    for (Client* client : {&tester, &quiet}) client->Ask([] { return scene::LoadScene("Developer"); });
    ASSERT_TRUE(sim.RunUntil([&] { return bool(tester.Find<voice::MicrophoneStreamSocket>()); }));
    const auto socket = tester.Find<voice::MicrophoneStreamSocket>();
    std::vector<std::string> logged;
    tester.Ask([&] {
        socket->onLog.Add([&](const std::string& line) { logged.push_back(line); });
        return 0;
    });
    auto status = [&](Client& client) {
        return client.Ask([] {
            // The socket and the status text lie in different branches, so the search goes up to
            // the socket's parent and down again from there.
            return scene::FindFirst<voice::MicrophoneStreamSocket>()
                ->GetNode()
                .Parent()
                ->FindDeep("Status")
                ->Get<graphics::TextRenderer>()
                ->text;
        });
    };
    ASSERT_TRUE(sim.RunUntil([&] { return server.heard.size() == 3; }, 10s));
    EXPECT_EQ(server.heard,
              (std::vector<std::string>{"create general", "join-private 203.0.113.7", "Hello from MiniClient"}));
    EXPECT_EQ(tester.Requests("GET http://ip.test/").size(), 1u);
    EXPECT_EQ(tester.log.Count("Connect"), connects + 1);

    // The server's events reach the log and the panel; an argument that is no text is not shown.
    server.Emit("server_setup", {"Room general is ready"});
    server.Emit("Pingu", {"Pingu!"});
    server.Emit("Pingu", {42});
    server.Emit("OnMessage", {"A message"});
    server.Ping();
    sim.Run(1s);
    EXPECT_EQ(logged, (std::vector<std::string>{"Welcome to the speech stream", "Room general is ready", "Pingu!",
                                                "A message"}));
    EXPECT_EQ(server.pongs, 1);
    EXPECT_EQ(status(tester), "Welcome to the speech stream\nRoom general is ready\nPingu!\nA message");

    // A voice packet plays at the panel.
    tester.StandBefore(*socket->GetNode().Parent(), 0.8f);
    tester.Wait(0.5f);
    const float before = Loudness(speakers, 0.4);
    server.Spread(ToneWav());
    tester.Wait(0.3f);
    // Read 0.3 s after the tone was sent, a window of 0.25 s lies within the half second that it
    // lasts. A second later the tone must be over, which shows that it is not repeated.
    const float during = Loudness(speakers, 0.25);
    EXPECT_LT(before, 0.002f);
    EXPECT_GT(during, 0.02f) << "before " << before;
    tester.Wait(1);
    EXPECT_LT(Loudness(speakers, 0.3), 0.002f);

    // Garbage costs a line each, and the connection goes on.
    const int dropped = tester.log.Count("Dropped a frame");
    for (const char* frame : {"42{not json", "42{}", "42[7]", "4599999-[\"stream-speech-spread\"]", "x", ""})
        server.SendRaw(frame);
    server.SendRaw("stray", true);
    // The prefix 451- announces a binary event with one attachment. The first is followed by one
    // of 9 MiB, which is too large; the second by a text event while its attachment is still
    // awaited.
    server.SendRaw("451-[\"stream-speech-spread\",{\"_placeholder\":true,\"num\":0}]");
    server.SendRaw(std::string(9 << 20, 'x'), true);
    server.SendRaw("451-[\"stream-speech-spread\",{\"_placeholder\":true,\"num\":0}]");
    server.Emit("welcome", {"Still here"});
    sim.Run(1s);
    // The nine are the six text frames, the stray binary, the oversized attachment and the event
    // whose attachment did not come. The welcome that interrupted the last one is still delivered.
    EXPECT_EQ(tester.log.Count("Dropped a frame") - dropped, 9);
    for (const char* reason : {"more attachments than allowed", "attachments larger than allowed"})
        EXPECT_EQ(tester.log.Count(reason), 1) << reason;
    EXPECT_EQ(logged.back(), "Still here");
    EXPECT_TRUE(tester.Ask([&] { return socket->IsConnected(); }));

    // A server that restarts is joined again; while it is down, each try is an error in the log and `onLog`.
    const auto connected = [&] { return tester.Ask([&] { return socket->IsConnected(); }); };
    // The host goes down before the connections are dropped; the other way round, the client could
    // join again at once and no failed try would be seen.
    sim.network.SetDown("speech.test", true);
    server.DropAll();
    ASSERT_TRUE(sim.RunUntil([&] { return !connected(); }, 5s));
    sim.Run(4s);
    // Failed tries add errors but no further "Disconnect", which is logged once for the connection
    // that was lost.
    EXPECT_EQ(tester.log.Count("Disconnect"), 1);
    EXPECT_GE(tester.log.Count("Error: Cannot connect to destination host"), 2);
    EXPECT_EQ(logged.back(), "Cannot connect to destination host");
    sim.network.SetDown("speech.test", false);
    ASSERT_TRUE(sim.RunUntil(connected, 10s));
    ASSERT_TRUE(sim.RunUntil([&] { return server.heard.size() == 6; }, 5s));
    // The three opening messages are sent again after the three of the first join, so index 4 is
    // the second private join. The address in it is the one already fetched: the service is still
    // asked just once.
    EXPECT_EQ(server.heard[4], "join-private 203.0.113.7");
    EXPECT_EQ(tester.log.Count("Connect"), connects + 2);
    EXPECT_EQ(tester.Requests("GET http://ip.test/").size(), 1u);

    // A server that goes silent is left after its heartbeat's time, and joined again.
    sim.Run(40s);
    // After 40 s without a word from the server the connection must still stand; it is given up
    // within the 10 s that follow.
    EXPECT_TRUE(connected());
    ASSERT_TRUE(sim.RunUntil([&] { return tester.log.Count("Disconnect") == 2; }, 10s));
    ASSERT_TRUE(sim.RunUntil([&] { return connected() && server.Connections() == 1; }, 10s));

    // Without a server, the prototype stands by.
    EXPECT_EQ(status(quiet), "No server: the setting \"speechStreamServer\" names one.");
    // A client without the setting counts as a normal state: it shows a hint and logs no error,
    // and the server's one connection is the tester's.
    EXPECT_EQ(quiet.log.Errors(), std::vector<std::string>());
    EXPECT_EQ(server.Connections(), 1u);
}

}  // namespace
}  // namespace atrium::test
