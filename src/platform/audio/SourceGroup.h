#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace atrium::audio {

class AudioSource;

/// Several audio sources that play one clip together: those listed, or else the one on its own node.
class SourceGroup : public scene::Component {
public:
    std::shared_ptr<AudioClip> clip;
    std::vector<Ref<AudioSource>> sources;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    /// In seconds, of the first source.
    float Time() const;
    void SetTime(float seconds);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
};

}  // namespace atrium::audio
