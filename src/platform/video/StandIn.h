#pragma once

#include "platform/video/Stream.h"

namespace atrium::video {

/// Decoders for tests, which read no more of a video than its index: through the same HTTP port as the system's, with
/// the same errors, and with the same format, frames and times. Each frame shows its code (`FrameCode.h`) on a grey
/// picture, and the sound is a steady tone. Only MP4 files are understood, such as `WriteVideo` makes; the others
/// fail to decode.
class StandInDecoders final : public IVideoDecoders {
public:
    std::unique_ptr<IVideoStream> Open(std::string address) override;
};

}  // namespace atrium::video
