#pragma once

namespace atrium::core {

/// The system's media volume, from 0 to 1.
struct AndroidNativeVolumeService {
    /// Never waits for the system: the answer is one refresh old, and refreshes are at least 0.25 s apart.
    static float GetSystemVolume();
    /// The system shows its volume panel.
    static void SetSystemVolume(float volumeValue);
};

}  // namespace atrium::core
