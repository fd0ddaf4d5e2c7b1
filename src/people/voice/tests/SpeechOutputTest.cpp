/*
 * Checks the way from text to sound, and the sound tools beside it, on a Stage that runs the
 * frames and collects the log. Two fakes, one for synthesis and one for HTTP, go in through
 * Provide before the call that is to use them; they give a canned answer and keep what they were
 * asked. A test holds its fake by shared pointer, so it can change the answer between calls. Where
 * no fake is provided, the checks look at traits of the sound, such as length, silence and file
 * headers, not at exact samples. Slow work is driven by RunUntil, Run or Await.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "people/voice/samples/AudioTest.h"
#include "people/voice/samples/MicrophoneStreamPlayback.h"
#include "people/voice/synthesis/AzureTranslation.h"
#include "people/voice/synthesis/BatchSpeech.h"
#include "people/voice/synthesis/Languages.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/base/Json.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Camera.h"
#include "platform/net/Http.h"
#include "tests/stage/Stage.h"

namespace atrium::voice {
namespace {

using scene::Node;
using namespace std::chrono_literals;

/// A synthesiser that answers every document alike, and keeps what it was asked.
class FixedSynthesizers final : public speech::ISynthesizers {
public:
    // Speak copies this into the synthesis it returns, so a new value counts for later calls and
    // leaves the syntheses already handed out as they were.
    speech::SynthesisResult result;
    std::vector<std::string> documents;

    std::unique_ptr<speech::ISynthesis> Speak(std::string ssml) override {
        documents.push_back(std::move(ssml));
        // Done from the first poll: a caller that waits for IsDone goes straight on, so the result
        // has to be filled in before the object is returned.
        struct Done final : speech::ISynthesis {
            speech::SynthesisResult result;
            bool IsDone() const override { return true; }
            const speech::SynthesisResult& Result() const override { return result; }
        };
        auto done = std::make_unique<Done>();
        done->result = result;
        return done;
    }
};

TEST(TextToSpeech, AClipOfWholeSecondsWithASecondOfSilenceAtEachEndAndMouthShapes) {
    test::Stage stage;
    Node& hotspot = Node::Create("Hotspot");
    auto& source = hotspot.AddChild("Mouth").Add<audio::AudioSource>();
    auto& speaker = hotspot.Add<TextToSpeech>();
    std::vector<float> lengths;
    speaker.SpeechAudioGenerated.Add(&speaker, [&](float length) { lengths.push_back(length); });
    // Markup in the text is spoken, and breaks nothing.
    speaker.GenerateSpeechFromText("Salt & pepper <b>please</b>", "en-US", "f");
    ASSERT_TRUE(stage.RunUntil([&] { return !lengths.empty(); }, 30s));
    ASSERT_TRUE(source.clip);
    const audio::AudioClip& clip = *source.clip;
    EXPECT_EQ(clip.Rate(), 24000);
    EXPECT_EQ(clip.FrameCount() % 24000, 0u);
    // One second of silence, at least one of speech and one more of silence make three.
    EXPECT_GE(clip.Length(), 3);
    auto loudest = [&](size_t from, size_t to) {
        float most = 0;
        for (size_t i = from; i < to; ++i) most = std::max(most, std::abs(clip.Samples()[i]));
        return most;
    };
    // The speech may start right at frame 24000, so the quiet stretch is tested to 23000 only,
    // about 42 ms short of it.
    EXPECT_LT(loudest(0, 23000), 0.01f);
    EXPECT_GT(loudest(24000, clip.FrameCount() - 24000), 0.1f);
    const auto& visemes = *speaker.audioItem.VisemeList;
    ASSERT_GT(visemes.size(), 5u);
    // The mouth stays shut through the leading second.
    EXPECT_GE(std::ranges::find_if(visemes, [](const VisemeArgs& v) { return v.visemeID > 0; })->AudioOffset, 900);
    EXPECT_TRUE(std::ranges::is_sorted(visemes, {}, &VisemeArgs::AudioOffset));
    EXPECT_TRUE(std::ranges::any_of(visemes, [](const VisemeArgs& v) { return v.visemeID > 0; }));
    EXPECT_TRUE(speaker.audioItem.WordBoundaryList->empty());
}

TEST(TextToSpeech, VoicesByLanguageAndGenderAndLengthsRoundedHalfToEven) {
    struct Case {
        const char* language;
        const char* gender;
        const char* voice;
        const char* style;
    };
    // The language matches whatever its case, as "de-de" shows, but an upper-case "M" does not get
    // the male voice. An unlisted gender still gets a voice, and pt-BR falls back to an English
    // one. The style goes with the voice chosen: Jenny alone brings "customerservice" here.
    for (Case c : {Case{"de-DE", "m", "de-DE-BerndNeural", "assistant"},
                   {"de-de", "f", "de-DE-ElkeNeural", "assistant"},
                   {"pt-BR", "m", "en-US-AndrewNeural", "assistant"},
                   {"es-ES", "M", "es-ES-AbrilNeural", "assistant"},
                   {"en-US", "x", "en-US-JennyNeural", "customerservice"}}) {
        const auto choice = TextToSpeech::ChooseVoice(c.language, c.gender);
        EXPECT_EQ(choice.voice, c.voice) << c.language << c.gender;
        EXPECT_EQ(choice.style, c.style) << c.language << c.gender;
    }
    // The voice is English, yet xml:lang keeps the language that was asked for. The text must be
    // escaped, or its "<" would open a tag and spoil the document.
    const std::string ssml = AzureTextToSpeech::MakeSsml("a < b & c", "pt-BR", "en-US-AndrewNeural", "assistant");
    EXPECT_NE(ssml.find("xml:lang='pt-BR'"), std::string::npos);
    EXPECT_NE(ssml.find("a &lt; b &amp; c</voice>"), std::string::npos);
    EXPECT_NE(ssml.find("style='assistant'"), std::string::npos);

    test::Stage stage;
    auto fixed = std::make_shared<FixedSynthesizers>();
    Provide<speech::ISynthesizers>(fixed);
    // The clip length is the duration rounded to whole seconds, halves going to the even one: 2.4
    // and 2.5 both give 2 s, or 48000 frames, while 3.5 gives 4 s, or 96000. Rounding halves
    // upwards would fail at 2.5.
    for (auto [seconds, samples] : {std::pair{2.4, 48000u}, {2.5, 48000u}, {3.5, 96000u}}) {
        fixed->result = {.completed = true,
                         .samples = std::vector<int16_t>(size_t(seconds * 24000), 1000),
                         .duration = int64_t(seconds * speech::kTicksPerSecond)};
        AzureTextToSpeech speech("key", "region");
        auto clip = stage.Await(speech.CreateAudioClip("hi", "en-US", "chat", "", "", {}, false, true));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->FrameCount(), samples) << seconds;
        // Rounding down cuts the sound, so the last frame is still speech, 1000 / 32768. Rounding
        // up from 3.5 to 4 s pads the end, so the last frame is 0.
        EXPECT_EQ(clip->Samples().back(), seconds < samples / 24000.0 ? 0.f : 1000.f / 32768) << seconds;
    }
    // The gap before the arrow is the empty voice name given in the loop.
    EXPECT_TRUE(stage.log.Has("Fallback voice:  -> en-US-GuyNeural"));
    // The fake is already provided, so changing its result is enough to make the next synthesis
    // fail.
    fixed->result = {.completed = false, .cancelReason = "Error", .errorDetails = "no voice"};
    Node& hotspot = Node::Create("Hotspot");
    auto& source = hotspot.Add<audio::AudioSource>();
    hotspot.Add<TextToSpeech>().GenerateSpeechFromText("hi", "en-US", "m");
    // No clip will arrive to wait for, so the stage simply runs long enough for the failure to be
    // logged.
    stage.Run(1s);
    EXPECT_TRUE(stage.log.Has("Did not receive audio clip"));
    EXPECT_TRUE(stage.log.Has("ErrorDetails=[no voice]"));
    EXPECT_FALSE(source.clip);
}

/// An HTTP port that keeps the requests and answers each with `answer`.
class ServiceStandIn final : public net::IHttp {
public:
    net::Response answer{.status = 200, .body = R"([{"translations":[{"text":"good morning","to":"en"}]}])"};
    std::vector<net::Request> requests;
    Task<net::Response> Send(net::Request request) override {
        requests.push_back(std::move(request));
        co_return answer;
    }
};

TEST(Translation, OnePostWithTheKeysAndTheTextAndTheFirstTranslationBack) {
    test::Stage stage;
    auto service = std::make_shared<ServiceStandIn>();
    Provide<net::IHttp>(service);
    AzureTranslation translation("https://translate.example", "0123abcd", "local");
    // Quotes, accents and a line break in the text would break a body that was put together
    // without JSON escaping; the parsed body further down must give them back unchanged.
    EXPECT_EQ(stage.Await(translation.Translate("Buenos \"días\"\n", "en", "es")), "good morning");
    ASSERT_EQ(service->requests.size(), 1u);
    const net::Request& sent = service->requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://translate.example/translator/text/v3.0/translate?to=en&from=es");
    EXPECT_EQ(sent.headers.Get("Ocp-Apim-Subscription-Key"), "0123abcd");
    EXPECT_EQ(sent.headers.Get("Ocp-Apim-Subscription-Region"), "local");
    EXPECT_EQ(ParseJson(sent.body).AsArray()[0]["Text"].AsText(), "Buenos \"días\"\n");
    // Language codes cannot change the query.
    EXPECT_EQ(translation.Address("en&x=1", ""),
              "https://translate.example/translator/text/v3.0/translate?to=en%26x%3D1");

    struct Case {
        int status;
        const char* body;
    };
    // An empty answer, an answer without translations and a refused key all end as nullopt. The
    // first two come with status 200, so the status alone does not prove that there is an element
    // to read.
    for (Case c : {Case{200, "[]"}, {200, R"([{"translations":[]}])"}, {401, ""}}) {
        service->answer = {.status = c.status, .body = c.body};
        EXPECT_EQ(stage.Await(translation.Translate("hola", "en", "")), std::nullopt) << c.body;
    }
    // An empty source language leaves the "from" parameter out altogether, instead of sending it
    // without a value.
    EXPECT_EQ(service->requests.back().url, "https://translate.example/translator/text/v3.0/translate?to=en");
    EXPECT_EQ(stage.log.Count("AzureTranslation: Unauthorized"), 1);
    // An empty text or target language is the caller's error and throws, unlike a bad answer from
    // the service, which gives nullopt.
    EXPECT_THROW(stage.Await(translation.Translate("", "en", "es")), std::invalid_argument);
    EXPECT_THROW(stage.Await(translation.Translate("hola", "", "es")), std::invalid_argument);
}

TEST(BatchSpeech, ItemsBecomeFilesInTheFolderOnly) {
    test::Stage stage;
    AzureTTSConfig config;
    config.outputDirectory = (stage.folder / "out").string();
    std::filesystem::create_directories(config.outputDirectory);
    // No item of the batch below has this name. The last part of the test tries to overwrite it
    // and fails, and the words must still be there.
    std::ofstream(stage.folder / "out" / "kept.mp3") << "good file";
    AzureTTSProcessor processor(config);
    std::vector<std::string> progress;
    std::optional<std::string> done;
    // Of the four items, "hello" gets .mp3 added and "wave.wav" keeps its own ending; the blank
    // text and the name that climbs out of the folder yield no file. Both still count in the
    // total, hence 2/4.
    processor.ProcessItemsAsync(
        {{"hello", "Hello there... friends -- welcome"},
         {"blank", "  "},
         {"wave.wav", "A wave file"},
         {"../outside.mp3", "Out of the folder"}},
        [&](float, const std::string& line) { progress.push_back(line); },
        [&](bool, const std::string& line) { done = line; });
    ASSERT_TRUE(stage.RunUntil([&] { return done.has_value(); }, 60s));
    EXPECT_EQ(*done, "Processing complete! Successfully generated 2/4 files.");
    EXPECT_EQ(progress.front(), "Processing 1/4: hello");
    std::ifstream mp3(stage.folder / "out" / "hello.mp3", std::ios::binary);
    std::string head(2, 0);
    mp3.read(head.data(), 2);
    // An MPEG audio frame opens with eleven set bits: the whole first byte and the top three of
    // the second, which the mask 0xe0 picks out.
    EXPECT_EQ(uint8_t(head[0]), 0xff);
    EXPECT_EQ(uint8_t(head[1]) & 0xe0, 0xe0);
    EXPECT_TRUE(std::filesystem::exists(stage.folder / "out" / "wave.wav"));
    EXPECT_FALSE(std::filesystem::exists(stage.folder / "outside.mp3"));
    EXPECT_TRUE(stage.log.Has("Empty message for blank, skipping"));

    config.audioFormat = AudioFormat::Wav;
    AzureTTSProcessor waves(config);
    // The .mp4 ending does not fit the chosen format and is replaced, so the file to look for is
    // chime.wav.
    ASSERT_TRUE(stage.Await(waves.SynthesizeSpeechAsync({"chime.mp4", "A wave"})));
    std::ifstream wav(stage.folder / "out" / "chime.wav", std::ios::binary);
    std::string riff(4, 0);
    wav.read(riff.data(), 4);
    EXPECT_EQ(riff, "RIFF");

    // A synthesis that is cancelled leaves the file from before.
    auto fixed = std::make_shared<FixedSynthesizers>();
    fixed->result = {.completed = false, .cancelReason = "Error", .errorDetails = "refused"};
    Provide<speech::ISynthesizers>(fixed);
    // The target file exists, so opening it for writing before the result is known would already
    // have emptied it.
    EXPECT_FALSE(stage.Await(processor.SynthesizeSpeechAsync({"kept", "new words"})));
    std::ifstream kept(stage.folder / "out" / "kept.mp3");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "good file");
    EXPECT_TRUE(stage.log.Has("Speech synthesis canceled: Error"));
    EXPECT_TRUE(stage.log.Has("Error details: refused"));
}

TEST(BatchSpeech, TheDocumentHasTheVoiceItsMannerAndPausesAndEscapesTheRest) {
    AzureTTSConfig config;
    AzureTTSProcessor processor(config);
    // The pauses must arrive as real tags while the tags in the text are escaped. Escaping the
    // finished string would turn the breaks into text as well.
    const std::string ssml = processor.CreateSSML("Wait... now -- go & <b>see</b>");
    EXPECT_NE(ssml.find("<mstts:express-as style=\"friendly\" styledegree=\"1\">"), std::string::npos) << ssml;
    // The rate is written with two decimals and the other two with none, and a zero pitch still
    // carries its plus sign.
    EXPECT_NE(ssml.find("<prosody rate=\"-11.00%\" pitch=\"+0%\" volume=\"-10%\">"), std::string::npos) << ssml;
    EXPECT_NE(ssml.find("Wait<break time=\"300ms\"/> now <break time=\"500ms\"/> go &amp; &lt;b&gt;see&lt;/b&gt;"),
              std::string::npos)
        << ssml;
    config.breakStyleType = BreakType::Strength;
    // A neutral style drops the express-as element entirely; it is not written with a neutral
    // value.
    config.style = VoiceStyle::Neutral;
    AzureTTSProcessor plain(config);
    const std::string strong = plain.CreateSSML("a...b--c");
    EXPECT_NE(strong.find("a<break strength=\"weak\"/>b<break strength=\"medium\"/>c"), std::string::npos) << strong;
    EXPECT_EQ(strong.find("express-as"), std::string::npos);
    config.style = VoiceStyle::CustomerService;
    config.pitch = -5;
    EXPECT_EQ(config.GetStyleString(), "customerservice");
    EXPECT_EQ(config.GetPitchString(), "-5%");
}

TEST(Languages, TheTableAndItsSearches) {
    const auto& rows = Languages::SupportedLanguages();
    ASSERT_EQ(rows.size(), 95u);
    size_t voices = 0, silent = 0;
    for (const auto& row : rows) {
        // Either list of voices may be absent, so each is tested before its size is read.
        voices += (row.male ? row.male->size() : 0) + (row.female ? row.female->size() : 0);
        silent += row.SupportsTextToSpeech() ? 0 : 1;
    }
    EXPECT_EQ(voices, 357u);
    EXPECT_EQ(silent, 16u);
    EXPECT_EQ(Languages::FindLanguage("DE-de").locale, "de-DE");
    // A name can fit several rows and gives just one of them: "German" yields de-AT although de-DE
    // is in the table, and "USA" yields es-US although en-US is. Pass a locale where the exact row
    // matters.
    EXPECT_EQ(Languages::FindLanguage("German").locale, "de-AT");
    EXPECT_EQ(Languages::GetLocale("Spanish").locale, "es-AR");
    EXPECT_EQ(Languages::GetLocale("USA").locale, "es-US");
    EXPECT_FALSE(Languages::FindLanguage("tr-TR").SupportsTextToSpeech());
    // An unknown name gives a row with an empty locale, while an empty name throws, so callers
    // have to check the locale.
    EXPECT_EQ(Languages::FindLanguage("Klingon").locale, "");
    EXPECT_EQ(Languages::FindLanguage("en-US").male->front().name, "en-US-AndrewNeural");
    EXPECT_THROW(Languages::FindLanguage(""), std::invalid_argument);
    EXPECT_THROW(Languages::GetLocale(""), std::invalid_argument);
}

TEST(AudioTools, VolumeByHeightAndGoneVoicesDropped) {
    test::Stage stage;
    Node::Create("Eye").Add<graphics::Camera>().GetNode().tag = "MainCamera";
    auto& controller = Node::Create("Controller").Add<AudioDistanceController>();
    std::vector<Ref<audio::AudioSource>> voices;
    for (float height : {0.f, 5.f, 8.f, 12.f}) {
        voices.push_back(Node::Create("Voice").Add<audio::AudioSource>());
        voices.back()->GetNode().SetPosition({0, height, 3});
        controller.AddAudioSource(voices.back());
    }
    // Both passes are called directly, so the test does not depend on when the controller would
    // run them.
    controller._volumePass();
    controller._priorityPass();
    EXPECT_NEAR(voices[0]->volume, 1 + 0.5f / 3, 1e-4);
    EXPECT_NEAR(voices[1]->volume, 0.75f, 1e-4);
    EXPECT_NEAR(voices[2]->volume, 0.5f, 1e-4);
    EXPECT_NEAR(voices[3]->volume, 0.5f, 1e-4);
    EXPECT_EQ(voices[3]->priority, 256);
    voices[1]->GetNode().DestroyNow();
    voices[2]->GetNode().DestroyNow();
    // This pass is what removes the two destroyed voices from the controller, leaving two of four.
    controller._priorityPass();
    EXPECT_EQ(controller.Count(), 2u);
}

TEST(AudioTools, TheStreamPlaysWhatCameAndSilenceAndDropsTheOldest) {
    test::Stage stage;
    Node& node = Node::Create("Stream");
    auto& socket = node.Add<MicrophoneStreamSocket>();
    auto& playback = node.Add<MicrophoneStreamPlayback>();
    stage.Step();
    // Filled with ones, so that the zeros afterwards prove that Read writes silence when nothing
    // has come.
    std::vector<float> heard(4, 1);
    playback.Read(heard);
    EXPECT_EQ(heard, std::vector<float>(4, 0.f));
    // A packet without its header is dropped; one with it passes its sound on, a trailing odd byte left out.
    socket.OnVoicePacket({.attachments = {Bytes(40, 1)}});
    // A packet may also have no attachment at all, and must be ignored like the short one.
    socket.OnVoicePacket({});
    EXPECT_EQ(playback.Unread(), 0);
    // The header is 44 bytes and its content does not matter here. Three samples follow, low byte
    // first, then one odd byte: 51 bytes that hold 3 samples.
    Bytes packet(44, 0);
    for (int16_t value : {32767, -32767, 100}) {
        packet.push_back(uint8_t(uint16_t(value) & 0xff));
        packet.push_back(uint8_t(uint16_t(value) >> 8));
    }
    packet.push_back(7);
    socket.OnVoicePacket({.attachments = {packet}});
    EXPECT_EQ(playback.Unread(), 3);
    playback.Read(heard);
    // Samples are divided by 32767, so both extremes reach exactly 1 and -1. The fourth place had
    // no sample left and is filled with silence.
    EXPECT_EQ(heard, (std::vector<float>{1, -1, 100.f / 32767, 0}));
    // More than a second of sound keeps the newest second.
    Bytes flood(44 + 2 * 20000, 0);
    // Marks the last of 20000 samples. With room for 16000, the oldest 4000 go, and finding the
    // mark at the end of the read shows that the newest were kept.
    flood[44 + 2 * 19999] = 9;
    socket.OnVoicePacket({.attachments = {flood}});
    EXPECT_EQ(playback.Unread(), 16000);
    std::vector<float> second(16000);
    playback.Read(second);
    EXPECT_EQ(second.back(), 9.f / 32767);
    // The bytes are -32768, low byte first. Divided by 32767 that falls just below -1, so the
    // result has to be clamped.
    EXPECT_EQ(AudioConvert::Convert16BitToFloat(Bytes{0, 0x80}), std::vector<float>{-1.f});
    // Float samples become a clip of their own, whole.
    playback.OnVoiceSamples(std::vector<float>(800, 0.5f));
    EXPECT_EQ(node.Get<audio::AudioSource>()->clip->FrameCount(), 800u);
}

}  // namespace
}  // namespace atrium::voice
