#pragma once

#include <filesystem>

#include "platform/base/Action.h"
#include "platform/base/Object.h"
#include "platform/base/Task.h"

namespace atrium::voice {

/// One text and the file that it becomes.
struct SpeechItem {
    SpeechItem() = default;
    SpeechItem(std::string fileName, std::string message, bool convert = true)
        : convert(convert), fileName(std::move(fileName)), message(std::move(message)) {}

    bool convert = true;
    std::string fileName;
    std::string message;

    bool Convert() const { return convert; }
    void Convert(bool value) { convert = value; }
    const std::string& FileName() const { return fileName; }
    void FileName(std::string value) { fileName = std::move(value); }
    const std::string& Message() const { return message; }
    void Message(std::string value) { message = std::move(value); }
};

enum class VoiceStyle {
    Neutral,
    Cheerful,
    Sad,
    Angry,
    Excited,
    Gentle,
    Empathetic,
    Whispering,
    Calm,
    Friendly,
    CustomerService
};
enum class AudioFormat { Mp3, Wav };
enum class AudioQuality { Kbps128 = 128, Kbps192 = 192, Kbps256 = 256, Kbps320 = 320 };
enum class BreakType { Time, Strength };

/// How a batch of speech files is made: the voice and its delivery, pauses, and the files.
struct AzureTTSConfig {
    /// The authors' table of items, as text.
    std::string csvFile;
    std::vector<SpeechItem> speechItems;
    /// From the settings "speechServiceKey" and "speechServiceRegion", unless given.
    std::string subscriptionKey;
    std::string region = "westeurope";
    std::string endpoint;
    std::string voiceName = "en-US-JennyNeural";
    std::string language = "en-US";
    float speakingRate = 0.89f;
    int pitch = 0;
    int volume = -10;
    VoiceStyle style = VoiceStyle::Friendly;
    float styleDegree = 1;
    bool useSSMLBreaks = true;
    int emDashBreakMs = 500;
    int ellipsisBreakMs = 300;
    int commaBreakMs = 200;
    BreakType breakStyleType = BreakType::Time;
    AudioFormat audioFormat = AudioFormat::Mp3;
    AudioQuality audioQuality = AudioQuality::Kbps192;
    std::string outputDirectory = "Assets/Audio/TTS";
    bool overwriteExisting = true;

    // What the processor reads; the authors set the fields, and the items and their table can be changed here too.
    const std::string& CsvFile() const { return csvFile; }
    void CsvFile(std::string value) { csvFile = std::move(value); }
    const std::vector<SpeechItem>& SpeechItems() const { return speechItems; }
    void SpeechItems(std::vector<SpeechItem> value) { speechItems = std::move(value); }
    const std::string& SubscriptionKey() const { return subscriptionKey; }
    const std::string& Region() const { return region; }
    const std::string& Endpoint() const { return endpoint; }
    const std::string& VoiceName() const { return voiceName; }
    const std::string& Language() const { return language; }
    float SpeakingRate() const { return speakingRate; }
    int Pitch() const { return pitch; }
    int Volume() const { return volume; }
    VoiceStyle Style() const { return style; }
    float StyleDegree() const { return styleDegree; }
    AudioFormat Format() const { return audioFormat; }
    AudioQuality Quality() const { return audioQuality; }
    const std::string& OutputDirectory() const { return outputDirectory; }
    bool OverwriteExisting() const { return overwriteExisting; }
    bool UseSSMLBreaks() const { return useSSMLBreaks; }
    int EmDashBreakMs() const { return emDashBreakMs; }
    int EllipsisBreakMs() const { return ellipsisBreakMs; }
    int CommaBreakMs() const { return commaBreakMs; }
    BreakType BreakStyleType() const { return breakStyleType; }

    /// "+0%", "-5%".
    std::string GetPitchString() const;
    std::string GetVolumeString() const;
    /// "friendly", "customerservice".
    std::string GetStyleString() const;

    /// From a file: JSON with the fields above, "speechItems" as objects of "fileName", "message" and "convert".
    static AzureTTSConfig Read(const std::filesystem::path& file);
};

/// Speaks items one after another into files of the output folder.
class AzureTTSProcessor : public Object {
public:
    using ProgressCallback = Action<float, const std::string&>;
    using CompletionCallback = Action<bool, const std::string&>;

    explicit AzureTTSProcessor(AzureTTSConfig config);

    void ProcessItemsAsync(std::vector<SpeechItem> items, ProgressCallback onProgress, CompletionCallback onComplete);
    Task<> ProcessItems(std::vector<SpeechItem> items, ProgressCallback onProgress, CompletionCallback onComplete);
    /// True once the item's file is written.
    Task<bool> SynthesizeSpeechAsync(SpeechItem item);

    std::string CreateSSML(const std::string& text) const;
    std::string ApplySSMLBreaks(const std::string& text) const;
    static std::string EscapeXml(const std::string& text);

    const AzureTTSConfig config;

private:
    /// The file's rate and bit rate for MP3.
    std::pair<int, int> _mp3Format() const;
};

}  // namespace atrium::voice
