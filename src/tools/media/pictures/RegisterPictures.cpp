/*
 * Makes the picture and slideshow components and the image face template known to the scene
 * system, and hooks the emptying of their shared state to the session's cleanup. At cleanup it
 * logs what the texture cache holds, gives back every use of it, then disposes the two picture
 * queues.
 */
#include "tools/media/pictures/RegisterPictures.h"

#include "foundation/session/Startup.h"
#include "platform/scene/Resources.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/pictures/TempMediaDisplayLoadTextureTask.h"
#include "tools/media/slides/SlideshowBufferController.h"
#include "tools/media/slides/SlideshowManager.h"

namespace atrium::media {

void RegisterPictures() {
    RegisterMediaShaders();
    scene::RegisterComponent<TempMediaDisplay>("TempMediaDisplay");
    scene::RegisterComponent<TempMediaDisplayLoadTextureTask>("TempMediaDisplayLoadTextureTask");
    scene::RegisterComponent<ImageDisplay>("ImageDisplay");
    scene::RegisterComponent<SlideshowBufferController>("SlideshowBufferController");
    scene::RegisterComponent<SlideshowManager>("SlideshowManager");
    scene::RegisterTemplate("Media/ImageDisplay", [](scene::Node& root) { AddImageDisplayFace(root); });
    session::Startup::Current().OnCleanup.Add(CleanUpPictures);
}

// Each pass of the loop gives back one use, so an entry with three users takes three passes to go.
// The loop relies on `AddTexture` refusing empty keys, because a release under one changes
// nothing.
void CleanUpPictures() {
    using Cache = TempMediaDisplayTextureCache;
    Log::Info("TempMediaDisplayTextureCache.Lut.Count: {0}", Cache::Lut().size());
    Log::Info("TempMediaDisplayTextureCache memory: {0:.1f} MB", double(Cache::MemoryBytes()) / (1 << 20));
    while (!Cache::Lut().empty()) Cache::ReleaseTexture(Cache::Lut().begin()->first);
    TempMediaDisplay::DisposeTaskQueue();
    ImageDisplay::DisposeTaskQueue();
}

}  // namespace atrium::media
