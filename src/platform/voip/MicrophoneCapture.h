#pragma once

#include "platform/audio/Microphone.h"
#include "platform/scene/Component.h"

namespace atrium::voip {

/// Records the current app's microphone for the voice session, while started.
class MicrophoneCapture : public scene::Component {
public:
    /// An empty name is the default device.
    void StartCapture(const std::string& device = {});
    void StopCapture();
    /// Started, and the device delivers.
    bool IsRecording() const;
    /// The device's name while started; empty otherwise.
    std::string Device() const;
    /// Appends what was recorded since the last call.
    void Read(std::vector<float>& samples);

private:
    void OnDestroy() override { StopCapture(); }

    std::unique_ptr<audio::MicrophoneReader> _reader;
};

/// The names of the recording devices; the current app's microphone is the only one.
std::vector<std::string> MicrophoneDevices();

}  // namespace atrium::voip
