/*
 * Looks up spoken sentences by name: the words come from a list file, the sound from a WAV file of
 * the same name. Both paths are fixed when the tests are built. The microphone queues the decoded
 * samples and hands them out as time passes, with silence once they run out.
 */
#include "tests/stage/SpeechFixtures.h"

#include <fstream>
#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace atrium::test {

namespace {

std::filesystem::path Folder() {
    return ATRIUM_SPEECH_FIXTURES;
}

/// The lines of the list beside the sources, as the build read them.
std::vector<std::pair<std::string, std::string>> Lines() {
    // The list is read afresh on each call. If it can't be opened, the result is simply empty.
    std::ifstream list(ATRIUM_SPEECH_LIST);
    std::vector<std::pair<std::string, std::string>> lines;
    for (std::string line; std::getline(list, line);) {
        // The first ": " splits the line, so "greet: Hi: you" gives the name "greet" and the text
        // "Hi: you". Lines without one are skipped, as are blank lines and those that start with
        // '#'.
        const size_t colon = line.find(": ");
        if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
        lines.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    }
    return lines;
}

}  // namespace

std::filesystem::path SpeechFixture(const std::string& name) {
    // Builds the path without checking that the file exists; FixtureSamples throws if it can't
    // open it.
    return Folder() / (name + ".wav");
}

std::string SpeechFixtureText(const std::string& name) {
    for (auto& [key, text] : Lines()) {
        if (key == name) return text;
    }
    throw std::runtime_error("no speech fixture " + name);
}

std::vector<std::string> SpeechFixtures(const std::string& prefix) {
    std::vector<std::string> names;
    for (auto& [key, text] : Lines()) {
        // Names come in the order of the list, and an empty prefix matches them all.
        if (key.starts_with(prefix)) names.push_back(key);
    }
    return names;
}

std::vector<float> FixtureSamples(const std::string& name, int rate) {
    std::ifstream file(SpeechFixture(name), std::ios::binary);
    if (!file) throw std::runtime_error("no speech fixture file " + SpeechFixture(name).string());
    Bytes wav((std::istreambuf_iterator<char>(file)), {});
    auto clip = audio::AudioClip::Decode(name, wav);
    std::vector<float> mono(clip->FrameCount()), resampled;
    // Brings the channels down to one before resampling, since the resampler is handed a single
    // stream.
    for (size_t frame = 0; frame < mono.size(); ++frame) mono[frame] = clip->MonoAt(frame);
    audio::Resampler(clip->Rate(), rate).Process(mono, resampled);
    return resampled;
}

void FixtureMicrophone::Say(const std::string& name) {
    // Drops what has been played, and `_place` must go back to zero with it. The unsaid rest stays
    // in front: with 100 samples and 60 played, 40 remain and the new ones follow them.
    _speech.erase(_speech.begin(), _speech.begin() + std::ptrdiff_t(_place));
    _place = 0;
    std::vector<float> samples = FixtureSamples(name, audio::kMicrophoneRate);
    _speech.insert(_speech.end(), samples.begin(), samples.end());
}

void FixtureMicrophone::Capture(double seconds, std::vector<float>& samples) {
    _owed += std::min(seconds, 2.0) * audio::kMicrophoneRate;
    // Silence fills up what speech doesn't cover, so the number of samples depends on the time
    // alone.
    for (; _owed >= 1; _owed -= 1) samples.push_back(_place < _speech.size() ? _speech[_place++] : 0.f);
}

}  // namespace atrium::test
