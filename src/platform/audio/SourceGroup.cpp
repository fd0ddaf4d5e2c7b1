/*
 * Passes each call on to the listed sources in turn and skips references that lead to no source,
 * so that one missing source does not keep the others from playing.
 */
#include "platform/audio/SourceGroup.h"

#include "platform/audio/AudioSource.h"

namespace atrium::audio {

void SourceGroup::OnCreate() {
    // A list that already has entries is left alone, even if the node has a source of its own.
    if (sources.empty()) {
        if (Ref<AudioSource> own = Get<AudioSource>()) sources.push_back(own);
    }
}

void SourceGroup::Play() {
    for (const Ref<AudioSource>& source : sources) {
        if (!source) continue;
        // A paused source goes on where it was.
        if (source->clip != clip) source->clip = clip;
        source->Play();
    }
}

void SourceGroup::Pause() {
    for (const Ref<AudioSource>& source : sources)
        if (source) source->Pause();
}

void SourceGroup::Stop() {
    for (const Ref<AudioSource>& source : sources)
        if (source) source->Stop();
}

bool SourceGroup::IsPlaying() const {
    // One playing source is enough, but a source that was given another clip meanwhile does not
    // count.
    return std::ranges::any_of(sources, [this](const Ref<AudioSource>& source) {
        return source && source->clip == clip && source->IsPlaying();
    });
}

float SourceGroup::Time() const {
    for (const Ref<AudioSource>& source : sources)
        if (source) return source->PlaybackTime();
    return 0;
}

void SourceGroup::SetTime(float seconds) {
    for (const Ref<AudioSource>& source : sources)
        if (source) source->SetPlaybackTime(seconds);
}

void SourceGroup::ListFields(Fields& fields) {
    ATRIUM_FIELDS(sources);
}

}  // namespace atrium::audio
