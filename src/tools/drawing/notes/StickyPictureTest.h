#pragma once

#include "platform/scene/Component.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::drawing {

/// Shows what a note's media display does with a media container: a sample video comes five seconds after the
/// start, and goes fifteen seconds later. A second routine does the same with a picture of the device; nothing
/// starts it.
class StickyPictureTest : public scene::Component {
public:
    static constexpr float kShowAfter = 5, kVideoFor = 15, kPictureFor = 10;
    /// A web address, or a path in the storage.
    std::string videoAddress = "GlobalResources/Tools/videos/Valley.mp4";
    /// For the picture routine: a file of the device.
    std::string picturePath;

    Task<> ShowVideo();
    Task<> ShowPicture();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(videoAddress, picturePath); }

private:
    void OnStart() override { Run(ShowVideo()); }
    Task<> _show(std::shared_ptr<model::MediaNode> node, float seconds);
};

}  // namespace atrium::drawing
