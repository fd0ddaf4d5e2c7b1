#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/base/Math.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace atrium::audio::detail {

/// An OpenAL device of the app's own that mixes into memory. So every kind of speakers gets the same mix, and the
/// app knows what was played.
class Mixer {
public:
    /// Throws when OpenAL cannot make one.
    Mixer();
    Mixer(const Mixer&) = delete;
    ~Mixer();

    /// On the speakers' thread.
    void Render(std::span<float> stereo);
    /// Replaces `stereo` with what was rendered since the last call.
    void TakeRendered(std::vector<float>& stereo);
    /// OpenAL's calls go to the context that is current in the process.
    void MakeCurrent() const;

private:
    ALCdevice_struct* _device = nullptr;
    ALCcontext_struct* _context = nullptr;
    std::mutex _lock;
    std::vector<float> _rendered;
};

/// One sound in the mix, which is fed a little ahead of its playback.
class Voice {
public:
    Voice(std::shared_ptr<Mixer> mixer, int rate, int channels);
    Voice(const Voice&) = delete;
    ~Voice();

    int Channels() const { return _channels; }
    /// `direction` is in the listener's space; zero is inside the head.
    void Set(float gain, float pitch, Vec3 direction);
    /// What it has been given and has not played yet.
    double SecondsQueued();
    void Queue(std::span<const float> samples);

private:
    struct Buffer {
        unsigned id = 0;
        size_t frames = 0;
    };

    std::shared_ptr<Mixer> _mixer;
    /// Oldest first: a few at a time, kept in memory that stays, as they come and go many times a second.
    std::vector<Buffer> _buffers;
    unsigned _source = 0;
    int _rate;
    int _channels;
};

}  // namespace atrium::audio::detail
