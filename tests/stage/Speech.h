#pragma once

#include <string>
#include <vector>

#include "platform/audio/Microphone.h"

namespace atrium::test {

/// A voice that says vowels, one after another, at 48 kHz: a buzz at the pitch of speech, shaped by the two
/// resonances of each vowel ("A", "I", "U", "E", "O"), each `vowelSeconds` long.
std::vector<float> Speech(double seconds, const std::string& vowels = "AIUEO", double vowelSeconds = 0.25,
                          float level = 0.3f);

/// A microphone that says `speech` over and over while `talking`, and is silent otherwise.
class TalkingMicrophone final : public audio::IMicrophone {
public:
    explicit TalkingMicrophone(std::vector<float> speech = Speech(3)) : _speech(std::move(speech)) {}

    bool talking = false;

    std::string Name() const override { return "Talking"; }
    void Capture(double seconds, std::vector<float>& samples) override;

private:
    std::vector<float> _speech;
    size_t _place = 0;
    double _owed = 0;
};

}  // namespace atrium::test
