#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/Microphone.h"

namespace atrium::test {

/// A sentence of tests/speech/sentences.txt, as espeak-ng spoke it into a WAV file when the tests were built.
std::filesystem::path SpeechFixture(const std::string& name);
/// Its words.
std::string SpeechFixtureText(const std::string& name);
/// The names of the fixtures that start so.
std::vector<std::string> SpeechFixtures(const std::string& prefix);

/// A microphone that is silent but for the fixtures that it is asked to say, one after another.
class FixtureMicrophone final : public audio::IMicrophone {
public:
    void Say(const std::string& name);
    /// Still saying something.
    bool IsSaying() const { return _place < _speech.size(); }

    std::string Name() const override { return "Fixtures"; }
    void Capture(double seconds, std::vector<float>& samples) override;

private:
    std::vector<float> _speech;
    size_t _place = 0;
    double _owed = 0;
};

/// The fixture's sound at a rate, mono.
std::vector<float> FixtureSamples(const std::string& name, int rate);

}  // namespace atrium::test
