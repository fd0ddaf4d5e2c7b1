#pragma once

#include <string>
#include <vector>

namespace atrium::speech {

/// Mono samples from -1 to 1.
struct Utterance {
    std::vector<float> samples;
    int rate = 22050;
};

/// Speaks English text. Without the synthesiser's voice data, there are no samples. Any thread may call it.
Utterance Synthesize(const std::string& text);

}  // namespace atrium::speech
