/*
 * Puts a sample video or picture on a note's media display and takes it down again; both routines
 * run through _show, which waits, shows, waits and hides.
 */
#include "tools/drawing/notes/StickyPictureTest.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/net/Url.h"
#include "tools/drawing/notes/StickyNoteMediaDisplay.h"

namespace atrium::drawing {

Task<> StickyPictureTest::ShowVideo() {
    // The note plays only from the web.
    const std::string address =
        net::IsWebAddress(videoAddress) ? videoAddress : model::AppConfig::StorageUrl() + "/" + videoAddress;
    return _show(std::make_shared<model::VideoNode>(address), kVideoFor);
}

Task<> StickyPictureTest::ShowPicture() {
    return _show(std::make_shared<model::ImageNode>(picturePath, model::FileLocation::Local), kPictureFor);
}

Task<> StickyPictureTest::_show(std::shared_ptr<model::MediaNode> node, float seconds) {
    co_await Seconds(kShowAfter);
    const Ref<StickyNoteMediaDisplay> display = Require<StickyNoteMediaDisplay>();
    model::MediaContainer container;
    container.AddMedia(std::move(node));
    display->SetMediaToDisplay(container, false);
    co_await Seconds(seconds);
    // The note may be destroyed during the wait, so the reference is tested again before it is
    // used.
    if (display) display->HideMedia();
}

}  // namespace atrium::drawing
