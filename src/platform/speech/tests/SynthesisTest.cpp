/*
 * Runs whole SSML documents through the synthesis and checks what comes back: sound, word and
 * mouth shape timings, or the error for a document that cannot be read. Each test makes its own
 * stage and passes it to a helper that starts the synthesis, runs the stage until it is done and
 * hands back the result. Positions come in two units, samples at `kSynthesisRate` and ticks at
 * `kTicksPerSecond`, and the checks convert both to seconds where they meet. The choice of a local
 * voice is checked on its own, without any sound.
 */
#include <gtest/gtest.h>

#include "platform/speech/Synthesis.h"
#include "tests/stage/Stage.h"

namespace atrium::speech {
namespace {

using namespace test;

// A timeout is recorded as a failure but does not stop the test, so callers still look at
// `completed` before they trust the samples. The result is returned by value, because the
// synthesis it comes from ends with this function.
SynthesisResult Spoken(Stage& stage, std::string ssml) {
    std::unique_ptr<ISynthesis> synthesis = StartSynthesis(std::move(ssml));
    EXPECT_TRUE(stage.RunUntil([&] { return synthesis->IsDone(); }, 30s));
    return synthesis->Result();
}

/// Whether the samples from `from` to `to` seconds are all silent.
bool IsSilent(const SynthesisResult& result, double from, double to) {
    // Both ends are cut down to whole samples, and `to` is not included. The iterators are not
    // checked, so callers keep the range within the sound.
    auto begin = result.samples.begin() + ptrdiff_t(from * kSynthesisRate);
    auto end = result.samples.begin() + ptrdiff_t(to * kSynthesisRate);
    return std::all_of(begin, end, [](int16_t s) { return s == 0; });
}

TEST(Synthesis, SpeaksADocumentWithItsSilencesWordsAndMouthShapes) {
    Stage stage;
    SynthesisResult result =
        Spoken(stage,
               "<speak xmlns='http://www.w3.org/2001/10/synthesis' xmlns:mstts='http://www.w3.org/2001/mstts' "
               "version='1.0' xml:lang='en-US'> <voice name='en-US-JennyNeural' style='customerservice' rate='1.0'> "
               "<mstts:silence  type='Leading' value='1s'/> <mstts:silence type = 'Tailing' value='1s'/> "
               "Hello world, fish &amp; chips</voice></speak>");
    ASSERT_TRUE(result.completed) << result.errorDetails;
    double seconds = double(result.samples.size()) / kSynthesisRate;
    // Multiplying before dividing keeps the part of a second that integer division would drop.
    EXPECT_EQ(result.duration, int64_t(result.samples.size()) * kTicksPerSecond / kSynthesisRate);
    // Two seconds are the silences asked for, so this leaves more than one for the speech. It also
    // keeps the ranges below inside the samples, which is why it has to stop the test.
    ASSERT_GT(seconds, 3.0);
    EXPECT_TRUE(IsSilent(result, 0, 1));
    EXPECT_TRUE(IsSilent(result, seconds - 1, seconds));
    EXPECT_FALSE(IsSilent(result, 1, seconds - 1));

    // At least four rather than exactly four leaves room for a word spoken for the ampersand. For
    // the same reason the last word is found with `back()` and not by its index.
    ASSERT_GE(result.words.size(), 4u);
    EXPECT_EQ(result.words[0].text, "Hello");
    EXPECT_EQ(result.words[1].text, "world");
    // The text begins after the whitespace and markup before it.
    EXPECT_EQ(result.words[1].textOffset - result.words[0].textOffset, 6);
    EXPECT_EQ(result.words.back().text, "chips");
    for (size_t i = 0; i < result.words.size(); ++i) {
        // The leading silence lasts one second, so no word may start before that many ticks.
        EXPECT_GE(result.words[i].offset, kTicksPerSecond) << i;
        EXPECT_GT(result.words[i].duration, 0) << i;
        if (i > 0) EXPECT_GT(result.words[i].offset, result.words[i - 1].offset) << i;
    }

    ASSERT_GT(result.visemes.size(), 8u);
    // The sound is silent at both ends, and the mouth has to be back in shape 0 there.
    EXPECT_EQ(result.visemes.front().id, 0);
    EXPECT_EQ(result.visemes.back().id, 0);
    std::set<int> shapes;
    for (size_t i = 0; i < result.visemes.size(); ++i) {
        EXPECT_TRUE(result.visemes[i].id >= 0 && result.visemes[i].id <= 21) << result.visemes[i].id;
        // Two mouth shapes may share an offset, while each word must start later than the one
        // before it.
        if (i > 0) EXPECT_GE(result.visemes[i].offset, result.visemes[i - 1].offset) << i;
        shapes.insert(result.visemes[i].id);
    }
    // "h", "l", "w", "f", "sh", "ch", "p" and vowels among them.
    EXPECT_GE(shapes.size(), 8u);
    EXPECT_TRUE(shapes.contains(21)) << "p of chips";
    EXPECT_TRUE(shapes.contains(18)) << "f of fish";
}

TEST(Synthesis, BreaksAndProsodyShapeTheSoundAndOtherLanguagesHaveTheirVoices) {
    Stage stage;
    SynthesisResult plain = Spoken(stage, "<speak><voice name='es-ES-AlvaroNeural'>hola amigos</voice></speak>");
    SynthesisResult shaped =
        Spoken(stage,
               "<speak><voice name='es-ES-AlvaroNeural'>hola<break time='750ms'/><prosody rate='x-slow' "
               "volume='soft'>amigos</prosody></voice></speak>");
    ASSERT_TRUE(plain.completed && shaped.completed) << plain.errorDetails << shaped.errorDetails;
    // The break alone adds 0.75 seconds of samples, and the slower second word has to add
    // something on top.
    EXPECT_GT(shaped.samples.size(), plain.samples.size() + size_t(0.75 * kSynthesisRate));
    // The break is silence between the two words.
    ASSERT_EQ(shaped.words.size(), 2u);
    // The first word's end, from ticks to seconds. Checking 0.7 of the 0.75 seconds leaves 50 ms
    // for inexact word boundaries.
    double hola = double(shaped.words[0].offset + shaped.words[0].duration) / kTicksPerSecond;
    EXPECT_TRUE(IsSilent(shaped, hola, hola + 0.7));

    struct Case {
        std::string_view name, voice;
    };
    // The language picks the voice, with its region kept only for some, as in "pt-br" against
    // "de". Certain speakers add the "+f3" variant, and an unknown language falls back to "en-us".
    for (auto [name, voice] : std::initializer_list<Case>{{"de-DE-BerndNeural", "de"},
                                                          {"de-DE-ElkeNeural", "de+f3"},
                                                          {"en-US-JennyNeural", "en-us+f3"},
                                                          {"en-US-AndrewNeural", "en-us"},
                                                          {"fr-FR-HenriNeural", "fr-fr"},
                                                          {"zh-CN-XiaoxiaoNeural", "cmn+f3"},
                                                          {"pt-BR-AntonioNeural", "pt-br"},
                                                          {"xx-YY-SomebodyNeural", "en-us"},
                                                          {"", "en-us"}})
        EXPECT_EQ(LocalVoiceFor(name), voice) << name;
}

TEST(Synthesis, ADocumentThatIsNotWellFormedIsCancelledWithWhatIsWrong) {
    Stage stage;
    struct Case {
        std::string_view ssml, says;
    };
    // `says` is only a fragment of the message, so the wording around it may change. Among the
    // cases, `&chips;` names an entity that XML does not define, and `&#0;` a character that it
    // forbids.
    for (auto [ssml, says] :
         std::initializer_list<Case>{{"hello", "outside <speak>"},
                                     {"", "no <speak>"},
                                     {"<speak><voice name='x'>hi</speak>", "</speak> closes nothing"},
                                     {"<speak>fish &chips;</speak>", "reference"},
                                     {"<speak><voice name=x>hi</voice></speak>", "not quoted"},
                                     {"<speak>hi</speak><speak>again</speak>", "more than one"},
                                     {"<speak><voice name='x'>hi", "not closed"},
                                     {"<speak>hi &#0; there</speak>", "reference"}}) {
        SynthesisResult result = Spoken(stage, std::string(ssml));
        EXPECT_FALSE(result.completed) << ssml;
        EXPECT_EQ(result.cancelReason, "Error") << ssml;
        EXPECT_NE(result.errorDetails.find(says), std::string::npos) << ssml << ": " << result.errorDetails;
        // Nothing may be spoken even when the mistake comes after readable text, as with the
        // `voice` that is left open after "hi".
        EXPECT_TRUE(result.samples.empty()) << ssml;
    }
}

}  // namespace
}  // namespace atrium::speech
