#pragma once

namespace atrium::media {

/// The browser's settings, touch input, frame codec and page loaders.
void RegisterWebViewParts();

}  // namespace atrium::media
