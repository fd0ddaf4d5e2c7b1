#pragma once

#include <memory>

#include "platform/video/Stream.h"

namespace atrium::video::detail {

/// A stream decoded by FFmpeg. With `onMainThread` no thread is started: the whole file is fetched first, and
/// `Advance` decodes.
std::unique_ptr<IVideoStream> OpenFfmpegStream(std::string address, bool onMainThread);

}  // namespace atrium::video::detail
