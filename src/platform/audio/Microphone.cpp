/*
 * Shares one microphone port among many readers. Once a frame the splitter captures what the port
 * has recorded and sends it to the subscribed readers; each converts it to its own rate and keeps
 * it in its own buffer until its user takes it. The port is asked to record only while there are
 * subscribers. The clip microphone made here needs no device: it counts out samples by the time it
 * is told has passed.
 */
#include "platform/audio/Microphone.h"

#include "platform/base/App.h"
#include "platform/base/Time.h"

namespace atrium::audio {
namespace {

constexpr int kBacklogSeconds = 2;

class ClipMicrophone final : public IMicrophone {
public:
    ClipMicrophone(std::string name, std::vector<float> speech, bool loops)
        : _name(std::move(name)), _speech(std::move(speech)), _loops(loops && !_speech.empty()) {}

    std::string Name() const override { return _name; }

    void Capture(double seconds, std::vector<float>& samples) override {
        // The fraction of a sample that is left over waits for the next call, so that rounding
        // does not add up: 0.0101 seconds owe 484.8 samples, of which 484 are given and 0.8 kept.
        // After a long stall at most two seconds are made up.
        _owed += std::min<double>(seconds, kBacklogSeconds) * kMicrophoneRate;
        auto count = size_t(_owed);
        _owed -= double(count);
        for (; count > 0 && _place < _speech.size(); --count) {
            samples.push_back(_speech[_place++]);
            if (_loops) _place %= _speech.size();
        }
        // What the speech did not cover is still in `count` and becomes zeros. Empty speech
        // therefore gives pure silence.
        samples.resize(samples.size() + count);
    }

private:
    std::string _name;
    std::vector<float> _speech;
    bool _loops;
    size_t _place = 0;
    double _owed = 0;
};

class DeadMicrophone final : public IMicrophone {
public:
    std::string Name() const override { return "Dead"; }
    bool IsRecording() const override { return false; }
    void Capture(double, std::vector<float>&) override {}
};

/// Reads the port once a frame, for all readers.
class Splitter : public Object {
public:
    Splitter() { App::Current().On(Phase::Input).Add(this, &Splitter::_capture); }

    Event<std::span<const float>> OnSamples;

private:
    void _capture() {
        bool wanted = OnSamples.HasSubscribers();
        if (!wanted && !_recording) return;
        IMicrophone& microphone = CurrentMicrophone();
        // Called only on a change: for the first reader, for a microphone that was provided since
        // the last frame, and when the last reader has gone.
        if (!wanted || _recording != &microphone) microphone.SetRecording(wanted);
        _recording = wanted ? &microphone : nullptr;
        if (!wanted) return;
        _samples.clear();
        microphone.Capture(Time::UnscaledDelta(), _samples);
        OnSamples(_samples);
    }

    // Only compared and never followed, as the port may have been replaced since.
    const IMicrophone* _recording = nullptr;
    std::vector<float> _samples;
};

}  // namespace

std::shared_ptr<IMicrophone> MakeClipMicrophone(const AudioClip& clip, bool loop) {
    std::vector<float> mono(clip.FrameCount()), speech;
    for (size_t frame = 0; frame < mono.size(); ++frame) mono[frame] = clip.MonoAt(frame);
    // Converted once here, so that `Capture` can count in samples of the port's rate.
    Resampler(clip.Rate(), kMicrophoneRate).Process(mono, speech);
    return std::make_shared<ClipMicrophone>(clip.name, std::move(speech), loop);
}

std::shared_ptr<IMicrophone> MakeSilentMicrophone() {
    return std::make_shared<ClipMicrophone>("Silence", std::vector<float>(), false);
}

std::shared_ptr<IMicrophone> MakeDeadMicrophone() {
    return std::make_shared<DeadMicrophone>();
}

IMicrophone& CurrentMicrophone() {
    // Providing the silent one on first use means that `Port` below finds a microphone, and
    // callers need no null check.
    if (!FindPort<IMicrophone>()) Provide(MakeSilentMicrophone());
    return Port<IMicrophone>();
}

MicrophoneReader::MicrophoneReader(int rate) : _rate(rate), _resampler(kMicrophoneRate, rate) {
    Slot<Splitter>().OnSamples.Add(this, &MicrophoneReader::_receive);
}

bool MicrophoneReader::Read(std::span<float> samples) {
    if (_samples.size() < samples.size()) return false;
    std::copy_n(_samples.begin(), samples.size(), samples.begin());
    _samples.erase(_samples.begin(), _samples.begin() + std::ssize(samples));
    return true;
}

std::vector<float> MicrophoneReader::ReadAll() {
    // This gives the buffer's memory away with the samples, where `ReadAllInto` keeps it for the
    // next frames.
    return std::exchange(_samples, {});
}

void MicrophoneReader::ReadAllInto(std::vector<float>& samples) {
    samples.insert(samples.end(), _samples.begin(), _samples.end());
    _samples.clear();
}

void MicrophoneReader::_receive(std::span<const float> samples) {
    _resampler.Process(samples, _samples);
    // Half the backlog goes at once, so that a reader who never reads does not cost a long copy in each frame.
    if (std::ssize(_samples) > kBacklogSeconds * _rate) _samples.erase(_samples.begin(), _samples.end() - _rate);
}

}  // namespace atrium::audio
