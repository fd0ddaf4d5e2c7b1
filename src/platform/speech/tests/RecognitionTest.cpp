/*
 * Tests recognition sessions from the sound pushed in to the events told: with a synthesised
 * phrase, with a cancel and with a scripted recogniser. `Transcript` writes the events down in
 * order, and `Spoken` makes the sound. The stage has to run or step before the events are checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/base/Slot.h"
#include "platform/speech/Recognition.h"
#include "platform/speech/Synthesis.h"
#include "tests/stage/Stage.h"

namespace atrium::speech {
namespace {

using namespace test;

/// What a session told, in order.
struct Transcript : Object {
    // Subscribes to a session that has already been started, so it must be made before the stage
    // runs for "started" to be caught.
    explicit Transcript(IRecognition& session) {
        session.OnSessionStarted.Add(this, [this] { told.push_back("started"); });
        // Only counted, so that guesses along the way do not disturb the exact order compared in
        // `told`.
        session.OnHypothesis.Add(this, [this](const std::string&) { ++hypotheses; });
        session.OnPhrase.Add(this, [this](const std::string& text) { told.push_back("phrase: " + text); });
        session.OnNoMatch.Add(this, [this] { told.push_back("no match"); });
        session.OnCanceled.Add(this,
                               [this](const Cancellation& why) { told.push_back("canceled: " + why.ToString()); });
        session.OnSessionStopped.Add(this, [this] { told.push_back("stopped"); });
    }
    std::vector<std::string> told;
    int hypotheses = 0;
};

/// Spoken by the synthesiser, at the recogniser's rate, with a second of silence after.
std::vector<int16_t> Spoken(const std::string& text) {
    Utterance utterance = Synthesize(text);
    std::vector<float> resampled;
    audio::Resampler(utterance.rate, kRecognitionRate).Process(utterance.samples, resampled);
    // A little silence first, as from a microphone that was already open.
    std::vector<int16_t> samples(kRecognitionRate / 2, 0);
    // Clamped first, since a sample beyond 1 would not fit into 16 bits.
    for (float sample : resampled) samples.push_back(int16_t(std::clamp(sample, -1.f, 1.f) * 32767));
    // With half a second in front, the result is 1.5 seconds longer than the speech; if nothing
    // could be spoken, it is silence alone.
    samples.resize(samples.size() + kRecognitionRate, 0);
    return samples;
}

TEST(Recognition, HearsWhatTheSynthesiserSays) {
    Stage stage;
    std::unique_ptr<IRecognition> session = StartRecognition();
    Transcript transcript(*session);
    // Synthetic speech is hard to hear: the model gets the start of this phrase.
    session->Push(Spoken("thank you very much"));
    session->Stop();
    // Waits for "stopped" because it is the last event, with a limit of 60 seconds for a slow
    // model.
    ASSERT_TRUE(stage.RunUntil([&] { return !transcript.told.empty() && transcript.told.back() == "stopped"; }, 60s));
    // Stops the test here if the count is off, as the lines below index into the list. Three
    // events also mean that the phrase came in one part.
    ASSERT_EQ(transcript.told.size(), 3u) << fmt::format("{}", fmt::join(transcript.told, ", "));
    EXPECT_EQ(transcript.told[0], "started");
    // Checks the beginning alone, since the model may mishear the rest.
    EXPECT_TRUE(transcript.told[1].starts_with("phrase: thank you")) << transcript.told[1];
    EXPECT_GT(transcript.hypotheses, 0);
    EXPECT_FALSE(session->IsRunning());
}

TEST(Recognition, ACancelEndsWithoutAPhraseAndOtherLanguagesFallBack) {
    Stage stage;
    std::unique_ptr<IRecognition> session = StartRecognition({.language = "es-ES"});
    EXPECT_EQ(session->Language(), "en-US");
    EXPECT_TRUE(stage.log.Has("falls back"));
    Transcript transcript(*session);
    session->Push(Spoken("good morning"));
    session->Cancel("asked to");
    // Sound pushed after the cancel must add nothing to the transcript.
    session->Push(Spoken("more"));
    // Runs for a fixed time and not until "stopped", so that a phrase arriving late would still be
    // seen.
    stage.Run(2s);
    EXPECT_EQ(transcript.told,
              (std::vector<std::string>{"started", "canceled: Reason=Requested Details=asked to", "stopped"}));
}

TEST(Recognition, AScriptTellsItsPhrasesAsTheSoundComes) {
    Stage stage;
    auto script = std::make_shared<ScriptedRecognizers>();
    // The phrase with empty text is the one expected as "no match".
    script->phrases = {{"take a note", 0.5}, {"", 1}};
    // Must be in the port before the session starts, so that the script and not a real model
    // answers.
    Provide<IRecognizers>(script);
    std::unique_ptr<IRecognition> session = StartRecognition();
    Transcript transcript(*session);
    std::vector<int16_t> tenth(kRecognitionRate / 10);
    // Twelve tenths make 1.2 seconds of sound, with a step after each so that events can come
    // between the pushes.
    for (int i = 0; i < 12; ++i) {
        session->Push(tenth);
        stage.Step();
    }
    session->Stop();
    // Gives the events that follow `Stop` the steps they need to arrive.
    stage.Step(2);
    EXPECT_EQ(transcript.told, (std::vector<std::string>{"started", "phrase: take a note", "no match", "stopped"}));
}

}  // namespace
}  // namespace atrium::speech
