/*
 * Turns a list of texts into audio files through speech synthesis, one after another. The
 * configuration is read from JSON and handed to the processor, whose ProcessItems walks the list
 * and awaits SynthesizeSpeechAsync for each entry. That method settles the target path, has
 * CreateSSML build the markup, polls the synthesis once a frame and writes the sound as MP3 or WAV
 * through a temporary file. Pauses have to be put into the text before it is escaped, because
 * EscapeXml recognises break tags and lets them through. An entry that yields false is logged, and
 * the batch goes on.
 */
#include "people/voice/synthesis/BatchSpeech.h"

#include <fstream>
#include <regex>

#include "platform/audio/AudioClip.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/speech/Mp3.h"
#include "platform/speech/Synthesis.h"

namespace atrium::voice {

namespace {

// Writes the sign out, as a relative change in SSML needs it: 5 gives "+5%", 0 gives "+0%" and -5
// gives "-5%", whose minus comes from the number itself.
std::string Percent(int value) {
    return value >= 0 ? fmt::format("+{}%", value) : fmt::format("{}%", value);
}

// The search resumes behind each replacement, so a replacement that contains the searched text is
// not replaced again; without that, "&" to "&amp;" would never end. The searched text must not be
// empty, as it would match at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

/// 16-bit mono PCM in a RIFF file.
Bytes MakeWav(std::span<const int16_t> samples, int rate) {
    Bytes file;
    // Appends the low bytes of the value first, the little-endian order that RIFF asks for.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&](const char* name) { file.insert(file.end(), name, name + 4); };
    const auto dataSize = uint32_t(samples.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the sound. With 1000 samples the data is 2000
    // bytes and this field 2036.
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(uint32_t(rate), 4);
    // Bytes per second, then below it the bytes per sample frame and the bits per sample; all
    // three follow from 16-bit mono and must change together.
    put(uint32_t(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (int16_t sample : samples) put(uint16_t(sample), 2);
    return file;
}

/// Whether `path` stays inside `folder`, by their names alone.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    // Both paths are made absolute and normalised first, so that ".." steps inside them are
    // resolved. With the folder "out", "out/../x.mp3" becomes "../x.mp3" relative to it and is
    // refused, while "out/a/../x.mp3" becomes "x.mp3" and passes.
    const std::filesystem::path base = std::filesystem::absolute(folder).lexically_normal();
    const std::filesystem::path relative = std::filesystem::absolute(path).lexically_normal().lexically_relative(base);
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One check covers opening, writing and flushing, since a failure of an earlier step stays set
    // in the stream. Without the flush, an error on the last buffered bytes would go unnoticed in
    // the destructor.
    if (!file.flush()) throw std::runtime_error("The file could not be written: " + path.string());
}

}  // namespace

std::string AzureTTSConfig::GetPitchString() const {
    return Percent(pitch);
}

std::string AzureTTSConfig::GetVolumeString() const {
    return Percent(volume);
}

// The names are indexed by the enum's value, so their order must be that of VoiceStyle, and a new
// style needs an entry here and in the list that Read passes to choice.
std::string AzureTTSConfig::GetStyleString() const {
    static constexpr const char* kNames[] = {"neutral",    "cheerful",   "sad",  "angry",    "excited",        "gentle",
                                             "empathetic", "whispering", "calm", "friendly", "customerservice"};
    return kNames[size_t(style)];
}

// Keys that the file leaves out keep the defaults of the configuration; a file that cannot be
// opened throws.
AzureTTSConfig AzureTTSConfig::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("The batch configuration cannot be read: " + path.string());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const Value json = ParseJson(text);
    AzureTTSConfig config;
    auto text_ = [&](const char* key, std::string& into) {
        if (json.AsMap().Contains(key)) into = json[key].AsText();
    };
    auto number = [&](const char* key, auto& into) {
        // The unary plus yields the field's plain type instead of a reference, so one lambda
        // serves integer and floating-point fields. An integer field drops the fraction: 2.7
        // becomes 2.
        if (json.AsMap().Contains(key)) into = decltype(+into)(json[key].AsDouble());
    };
    auto flag = [&](const char* key, bool& into) {
        if (json.AsMap().Contains(key)) into = json[key].AsBool();
    };
    // The position of the matching name, in any case, becomes the enum's value, so each list must
    // follow the order of its enum. For audioFormat "wav" matches at index 1. An unknown name
    // leaves the default.
    auto choice = [&](const char* key, auto& into, std::initializer_list<const char*> names) {
        if (!json.AsMap().Contains(key)) return;
        int index = 0;
        for (const char* name : names) {
            if (ToLower(json[key].AsText()) == ToLower(name)) into = std::remove_reference_t<decltype(into)>(index);
            ++index;
        }
    };
    text_("subscriptionKey", config.subscriptionKey);
    text_("region", config.region);
    text_("endpoint", config.endpoint);
    text_("voiceName", config.voiceName);
    text_("language", config.language);
    text_("outputDirectory", config.outputDirectory);
    number("speakingRate", config.speakingRate);
    number("pitch", config.pitch);
    number("volume", config.volume);
    number("styleDegree", config.styleDegree);
    number("emDashBreakMs", config.emDashBreakMs);
    number("ellipsisBreakMs", config.ellipsisBreakMs);
    number("commaBreakMs", config.commaBreakMs);
    flag("useSSMLBreaks", config.useSSMLBreaks);
    flag("overwriteExisting", config.overwriteExisting);
    choice("style", config.style,
           {"Neutral", "Cheerful", "Sad", "Angry", "Excited", "Gentle", "Empathetic", "Whispering", "Calm", "Friendly",
            "CustomerService"});
    choice("audioFormat", config.audioFormat, {"Mp3", "Wav"});
    choice("breakStyleType", config.breakStyleType, {"Time", "Strength"});
    // Given as a number, not a name, and cast without a range check; _mp3Format has a fallback for
    // values outside the enum.
    if (json.AsMap().Contains("audioQuality")) config.audioQuality = AudioQuality(int(json["audioQuality"].AsDouble()));
    if (json.AsMap().Contains("speechItems")) {
        for (const Value& item : json["speechItems"].AsArray()) {
            SpeechItem each;
            if (item.AsMap().Contains("fileName")) each.fileName = item["fileName"].AsText();
            if (item.AsMap().Contains("message")) each.message = item["message"].AsText();
            if (item.AsMap().Contains("convert")) each.convert = item["convert"].AsBool();
            config.speechItems.push_back(std::move(each));
        }
    }
    return config;
}

AzureTTSProcessor::AzureTTSProcessor(AzureTTSConfig config) : config(std::move(config)) {}

// The sample rate in Hz and the bit rate in kbit/s that the encoder really gets. These pairs, not
// the numbers in the enum's names, decide the file: Kbps192 and Kbps256 give the same sound.
std::pair<int, int> AzureTTSProcessor::_mp3Format() const {
    switch (config.audioQuality) {
        case AudioQuality::Kbps128: return {16000, 128};
        case AudioQuality::Kbps192:
        case AudioQuality::Kbps256: return {24000, 160};
        case AudioQuality::Kbps320: return {48000, 192};
    }
    return {24000, 160};
}

// Replaces dashes and ellipses, typed as ASCII or as single characters, with break tags. The tags
// must keep a form that the pattern in EscapeXml matches, or they would be escaped and reach the
// service as text. With emDashBreakMs at 300, "Wait--now" gets a 300 ms break between its words.
std::string AzureTTSProcessor::ApplySSMLBreaks(const std::string& text) const {
    if (text.empty()) return text;
    const bool strength = config.breakStyleType == BreakType::Strength;
    const std::string dash =
        strength ? "<break strength=\"medium\"/>" : fmt::format("<break time=\"{}ms\"/>", config.emDashBreakMs);
    const std::string ellipsis =
        strength ? "<break strength=\"weak\"/>" : fmt::format("<break time=\"{}ms\"/>", config.ellipsisBreakMs);
    std::string result = ReplaceAll(text, "--", dash);
    result = ReplaceAll(result, "\u2014", dash);
    result = ReplaceAll(result, "...", ellipsis);
    return ReplaceAll(result, "\u2026", ellipsis);
}

// Escapes text for XML but keeps its break tags: each is swapped for a placeholder without special
// characters, the rest is escaped, and the tags are put back. A break with an attribute or
// strength outside the pattern is escaped like other text.
std::string AzureTTSProcessor::EscapeXml(const std::string& text) {
    static const std::regex kPause(R"re(<break\s+(time="\d+ms"|strength="(weak|medium|strong|x-strong)")\s*/?>)re",
                                   std::regex::icase);
    std::vector<std::pair<std::string, std::string>> kept;
    std::string result = text;
    // The matches run over the untouched input while the replacements go to the copy, so the
    // iterators stay valid. A tag that occurs twice is replaced in both places at the first match;
    // its second placeholder then occurs nowhere and does no harm.
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kPause); match != std::sregex_iterator();
         ++match) {
        const std::string placeholder = fmt::format("__BREAK_TAG_{}__", kept.size());
        kept.emplace_back(placeholder, match->str());
        result = ReplaceAll(result, match->str(), placeholder);
    }
    // The ampersand has to come first, or it would escape the entities that the next lines add,
    // turning "&lt;" into "&amp;lt;".
    result = ReplaceAll(result, "&", "&amp;");
    result = ReplaceAll(result, "<", "&lt;");
    result = ReplaceAll(result, ">", "&gt;");
    result = ReplaceAll(result, "\"", "&quot;");
    result = ReplaceAll(result, "'", "&apos;");
    for (const auto& [placeholder, tag] : kept) result = ReplaceAll(result, placeholder, tag);
    return result;
}

std::string AzureTTSProcessor::CreateSSML(const std::string& text) const {
    const std::string spoken = config.useSSMLBreaks ? ApplySSMLBreaks(text) : text;
    // The speaking rate is a factor around 1, and the markup wants the change in percent: 1.2
    // gives "+20.00%" and 0.85 gives "-15.00%".
    const float rate = (config.speakingRate - 1) * 100;
    const std::string rateText = rate >= 0 ? fmt::format("+{:.2f}%", rate) : fmt::format("{:.2f}%", rate);
    const std::string degree = fmt::format("{}", config.styleDegree);
    std::string ssml =
        "<speak version=\"1.0\" xmlns=\"http://www.w3.org/2001/10/synthesis\" "
        "xmlns:mstts=\"https://www.w3.org/2001/mstts\" xml:lang=\"" +
        EscapeXml(config.language) + "\">";
    ssml += "<voice name=\"" + EscapeXml(config.voiceName) + "\">";
    // A neutral voice gets no style element at all, so styleDegree has no effect on it. The
    // closing tag below depends on the same flag to keep the elements nested.
    const bool styled = config.style != VoiceStyle::Neutral;
    if (styled) ssml += "<mstts:express-as style=\"" + config.GetStyleString() + "\" styledegree=\"" + degree + "\">";
    ssml += "<prosody rate=\"" + rateText + "\" pitch=\"" + config.GetPitchString() + "\" volume=\"" +
            config.GetVolumeString() + "\">";
    ssml += EscapeXml(spoken);
    ssml += "</prosody>";
    if (styled) ssml += "</mstts:express-as>";
    ssml += "</voice></speak>";
    Log::Info("Generated SSML: {}", ssml);
    return ssml;
}

// The task is not awaited here, so the caller learns of progress and the end only through the
// callbacks.
void AzureTTSProcessor::ProcessItemsAsync(std::vector<SpeechItem> items, ProgressCallback onProgress,
                                          CompletionCallback onComplete) {
    ProcessItems(std::move(items), std::move(onProgress), std::move(onComplete));
}

// Completion reports false only when the output folder cannot be created. Otherwise it reports
// true even if entries failed, and the message holds the count, such as 2/3. An empty list
// completes with 0/0.
Task<> AzureTTSProcessor::ProcessItems(std::vector<SpeechItem> items, ProgressCallback onProgress,
                                       CompletionCallback onComplete) {
    try {
        std::filesystem::create_directories(config.outputDirectory);
    } catch (const std::exception& error) {
        Log::Error("Processing error: {}", error.what());
        if (onComplete) onComplete(false, std::string("Error: ") + error.what());
        co_return;
    }
    int successes = 0;
    const size_t total = items.size();
    for (size_t i = 0; i < total; ++i) {
        // A reference is enough across the awaits below, as the coroutine holds its own copy of
        // the list.
        const SpeechItem& item = items[i];
        if (onProgress) {
            // Told before the entry is processed: of four entries the first starts at 0.25, and 1
            // means that the last has begun, not that it is done.
            onProgress(float(i + 1) / float(total), fmt::format("Processing {}/{}: {}", i + 1, total, item.fileName));
        }
        if (co_await SynthesizeSpeechAsync(item)) {
            ++successes;
            Log::Info("Successfully generated: {}", item.fileName);
        } else {
            Log::Error("Failed to generate: {}", item.fileName);
        }
        co_await Seconds(0.1);
    }
    if (onComplete) {
        onComplete(true, fmt::format("Processing complete! Successfully generated {}/{} files.", successes, total));
    }
}

// False covers failures and skipped entries alike, so a file that already exists and may not be
// overwritten does not count as generated.
Task<bool> AzureTTSProcessor::SynthesizeSpeechAsync(SpeechItem item) {
    std::filesystem::path path, partial;
    try {
        const char* extension = config.audioFormat == AudioFormat::Mp3 ? ".mp3" : ".wav";
        std::string name = item.fileName;
        if (!name.ends_with(".mp3") && !name.ends_with(".wav")) {
            // Only the stem is kept, without folder or last extension: for MP3, "sub/intro.txt"
            // becomes "intro.mp3". A name that already ends in .mp3 or .wav keeps its folder part.
            name = std::filesystem::path(name).stem().string() + extension;
        }
        // Joining with an absolute name discards the output directory entirely, which is why the
        // joined path is checked and not the name.
        path = std::filesystem::path(config.outputDirectory) / name;
        // A name such as "../x.mp3" or "/x.wav" would write outside the folder.
        if (!IsInside(config.outputDirectory, path)) {
            Log::Error("Error synthesizing speech for '{}': the file would lie outside {}", item.fileName,
                       config.outputDirectory);
            co_return false;
        }
        if (std::filesystem::exists(path) && !config.overwriteExisting) {
            Log::Warning("File already exists, skipping: {}", path.string());
            co_return false;
        }
        if (Trim(item.message).empty()) {
            Log::Warning("Empty message for {}, skipping", item.fileName);
            co_return false;
        }
    } catch (const std::exception& error) {
        Log::Error("Error synthesizing speech for '{}': {}", item.fileName, error.what());
        co_return false;
    }
    const std::string ssml = CreateSSML(item.message);
    // Kept in the coroutine until its end, because the result read below may refer into it.
    std::unique_ptr<speech::ISynthesis> synthesis = speech::StartSynthesis(ssml);
    while (!synthesis->IsDone()) co_await NextFrame();
    const speech::SynthesisResult& result = synthesis->Result();
    // The sound goes to a file beside the target first, which takes the target's place once it is whole: a
    // synthesis that fails leaves the file from before as it was.
    partial = path;
    // Appended to the whole name, so "x.mp3" is written as "x.mp3.part" in the same folder, where
    // a rename can take the target's place without copying.
    partial += ".part";
    try {
        if (!result.completed) {
            Log::Error("Speech synthesis canceled: {}", result.cancelReason);
            if (!result.errorDetails.empty()) Log::Error("Error details: {}", result.errorDetails);
            // This call has written nothing yet, so a partial file found here was left by an
            // earlier run.
            if (std::filesystem::exists(partial)) {
                std::error_code failure;
                if (std::filesystem::remove(partial, failure)) {
                    Log::Info("Deleted empty file: {}", partial.string());
                } else {
                    Log::Warning("Could not delete empty file {}: {}", partial.string(), failure.message());
                }
            }
            co_return false;
        }
        if (config.audioFormat == AudioFormat::Mp3) {
            const auto [rate, kbps] = _mp3Format();
            std::vector<float> sound(result.samples.size()), resampled;
            // Dividing by 32768 brings the full 16-bit range, -32768 included, into -1 to 1 for
            // the resampler.
            for (size_t i = 0; i < sound.size(); ++i) sound[i] = float(result.samples[i]) / 32768;
            audio::Resampler(speech::kSynthesisRate, rate).Process(sound, resampled);
            std::vector<int16_t> samples(resampled.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                // Resampling can overshoot the range, so the value is clamped before it is scaled.
                // The factor 32767 keeps a full 1 within 16 bits: 1.02 becomes 32767, where an
                // unclamped value would not fit.
                samples[i] = int16_t(std::lround(std::clamp(resampled[i], -1.f, 1.f) * 32767));
            }
            WriteFile(partial, speech::EncodeMp3(samples, rate, kbps));
        } else {
            // WAV keeps the synthesis rate and skips resampling, so audioQuality affects only MP3.
            WriteFile(partial, MakeWav(result.samples, speech::kSynthesisRate));
        }
        // Replaces an existing target. It must come after the write has succeeded, since until
        // then the old file is the only whole one.
        std::filesystem::rename(partial, path);
        Log::Info("Speech synthesized to: {}", path.string());
        co_return true;
    } catch (const std::exception& error) {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed removal cannot escape from
        // this handler or hide the first error.
        std::filesystem::remove(partial, ignored);
        Log::Error("Error synthesizing speech for '{}': {}", item.fileName, error.what());
        co_return false;
    }
}

}  // namespace atrium::voice
