#pragma once

#include <map>
#include <span>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace atrium::voip {

/// What a block of speech sounded like.
struct VowelResult {
    /// "A", "I", "U", "E" or "O"; empty in silence.
    std::string phoneme;
    /// From 0 to 1.
    float volume = 0;
    /// The block's root mean square.
    float rawVolume = 0;
    /// Each vowel's share, summing to 1 in speech.
    std::map<std::string, float> ratios;
};

/// Tells the vowels of speech apart by where its first two resonances lie, for a mouth that moves with it.
class VowelAnalyser : public scene::Component {
public:
    Event<const VowelResult&> OnResult;

    /// One block of samples, channels interleaved; the result is raised at once.
    void OnData(std::span<const float> samples, int channels, int rate = 48000);
    /// The same, without the component.
    static VowelResult Analyse(std::span<const float> mono, int rate);
    const VowelResult& Latest() const { return _latest; }

private:
    VowelResult _latest;
    std::vector<float> _mono;
};

}  // namespace atrium::voip
