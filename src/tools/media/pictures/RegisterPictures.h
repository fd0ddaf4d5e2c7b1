#pragma once

namespace atrium::media {

/// The picture components and shaders, "Media/ImageDisplay", and the emptying of the cache and the queues between
/// rooms.
void RegisterPictures();
/// Logs what the cache holds and empties it, and disposes the picture queues, which the next display makes again.
void CleanUpPictures();

}  // namespace atrium::media
