/*
 * Being started means holding a reader: starting creates one at the voice rate, stopping frees it,
 * and without it the queries and Read give nothing.
 */
#include "platform/voip/MicrophoneCapture.h"

#include "platform/voip/VoiceTypes.h"

namespace atrium::voip {

void MicrophoneCapture::StartCapture(const std::string&) {
    // Starting again keeps the present reader and its unread samples; the device argument is
    // ignored.
    if (!_reader) _reader = std::make_unique<audio::MicrophoneReader>(kVoiceRate);
}

void MicrophoneCapture::StopCapture() {
    _reader.reset();
}

bool MicrophoneCapture::IsRecording() const {
    return _reader && audio::CurrentMicrophone().IsRecording();
}

std::string MicrophoneCapture::Device() const {
    return _reader ? audio::CurrentMicrophone().Name() : std::string();
}

void MicrophoneCapture::Read(std::vector<float>& samples) {
    if (!_reader) return;
    _reader->ReadAllInto(samples);
}

std::vector<std::string> MicrophoneDevices() {
    if (!FindPort<audio::IMicrophone>()) return {};
    return {audio::CurrentMicrophone().Name()};
}

}  // namespace atrium::voip
