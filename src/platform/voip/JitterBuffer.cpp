#include "platform/voip/JitterBuffer.h"

#include <algorithm>
#include <cmath>

namespace atrium::voip {

namespace {
/// Guesses made for missing frames in a row before the talk counts as over.
constexpr int kMostGuesses = 5;
/// Packets far ahead of the player are a new talk, or a peer who restarted.
constexpr int32_t kFarAhead = 50;
constexpr double kJitterDecay = 0.998;
}  // namespace

double JitterBuffer::TargetDelay() const {
    const double frame = double(_frameSamples) / kVoiceRate;
    return std::clamp(std::max(leastDelay, frame) + _jitter, leastDelay, mostDelay);
}

void JitterBuffer::Push(int32_t sequence, Bytes packet, double arrival) {
    const int samples = VoiceDecoder::SamplesIn(packet);
    if (samples == 0) return;
    if (_playing && (sequence < _next || sequence - _next > kFarAhead)) {
        if (sequence < _next && _next - sequence <= kFarAhead) {
            // Too late to be played: from now on it waits that much longer.
            ++_late;
            _jitter = std::min(mostDelay, _jitter + double(_next - sequence) * samples / kVoiceRate);
            return;
        }
        _playing = false;  // a restarted sender: begin again
        _packets.clear();
    }
    _frameSamples = samples;
    const double transit = arrival - double(sequence) * samples / kVoiceRate;
    if (!_hasBase || transit < _baseTransit) {
        _baseTransit = transit;
        _hasBase = true;
    }
    _jitter = std::max(_jitter * kJitterDecay, transit - _baseTransit);
    _packets.emplace(sequence, std::move(packet));
    while (_packets.size() > 200) _packets.erase(_packets.begin());
}

void JitterBuffer::Pull(std::span<float> out) {
    size_t filled = 0;
    while (filled < out.size()) {
        if (_pcmPlace >= _pcm.size()) {
            _pcm.clear();
            _pcmPlace = 0;
            _nextFrame();
            if (_pcm.empty()) {
                std::fill(out.begin() + std::ptrdiff_t(filled), out.end(), 0.f);
                return;
            }
        }
        const size_t count = std::min(out.size() - filled, _pcm.size() - _pcmPlace);
        std::copy_n(_pcm.begin() + std::ptrdiff_t(_pcmPlace), count, out.begin() + std::ptrdiff_t(filled));
        _pcmPlace += count;
        filled += count;
    }
}

void JitterBuffer::_nextFrame() {
    if (!_playing) {
        if (_packets.empty()) return;
        const double held = double(_packets.rbegin()->first - _packets.begin()->first + 1) * _frameSamples / kVoiceRate;
        if (held + 1e-9 < TargetDelay()) return;
        _playing = true;
        _next = _packets.begin()->first;
        _missingInRow = 0;
    } else if (!_packets.empty()) {
        // After the network has settled, what it once made the buffer wait for is let go, a frame at a time.
        const double frame = double(_frameSamples) / kVoiceRate;
        const double ahead = double(_packets.rbegin()->first - _next + 1) * frame;
        if (ahead > TargetDelay() + 3 * frame && _packets.begin()->first == _next) {
            _packets.erase(_packets.begin());
            ++_next;
            ++_dropped;
        }
    }
    if (auto found = _packets.find(_next); found != _packets.end()) {
        if (!_decoder.Decode(found->second, _pcm)) _decoder.Conceal(_frameSamples, _pcm);
        _packets.erase(found);
        _missingInRow = 0;
        ++_next;
        return;
    }
    if (_packets.empty()) {
        // Nothing has come yet: the frame may only be late. A guess fills the time and the frame keeps its turn,
        // so that the buffer grows by a frame each time the network falls behind it.
        if (++_missingInRow > kMostGuesses) {
            _playing = false;
            return;
        }
        _decoder.Conceal(_frameSamples, _pcm);
        ++_concealed;
        return;
    }
    // Later frames are here: this one was lost.
    auto after = _packets.find(_next + 1);
    _decoder.Conceal(_frameSamples, _pcm, after != _packets.end() ? ByteView(after->second) : ByteView());
    ++_concealed;
    ++_next;
}

}  // namespace atrium::voip
