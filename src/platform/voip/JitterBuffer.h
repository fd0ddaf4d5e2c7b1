#pragma once

#include <map>
#include <span>

#include "platform/voip/VoiceCodec.h"

namespace atrium::voip {

/// Puts one speaker's packets back in order and plays them out evenly. It waits until it holds enough to ride out
/// the network's unevenness, guesses the frames that were lost, and goes quiet a few frames after the talk stops.
class JitterBuffer {
public:
    /// The least that it holds before it plays, in seconds; more when packets arrive unevenly.
    double leastDelay = 0.02;
    double mostDelay = 0.3;

    /// `arrival` in seconds by any steady clock.
    void Push(int32_t sequence, Bytes packet, double arrival);
    /// Fills the whole buffer: speech, guesses, or silence.
    void Pull(std::span<float> out);

    bool IsPlaying() const { return _playing; }
    /// What it waits for before playing, in seconds.
    double TargetDelay() const;
    int Concealed() const { return _concealed; }
    int Late() const { return _late; }
    int Dropped() const { return _dropped; }

private:
    void _nextFrame();

    VoiceDecoder _decoder;
    std::map<int32_t, Bytes> _packets;
    std::vector<float> _pcm;
    size_t _pcmPlace = 0;
    bool _playing = false;
    int32_t _next = 0;
    int _frameSamples = kVoiceRate / 50;
    int _missingInRow = 0;
    int _concealed = 0, _late = 0, _dropped = 0;
    // Each packet's lateness against the earliest seen, decaying: how uneven the network is.
    double _baseTransit = 0;
    bool _hasBase = false;
    double _jitter = 0;
};

}  // namespace atrium::voip
