#pragma once

#include "platform/scene/Component.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

/// Puts a page on its screen whenever it is enabled: the workspace's start page for browsers, or else the app's own.
class TempDisplayLoader : public scene::Component {
public:
    /// The app's start page until the workspace names one, before the first frame.
    std::string url;
    /// With the page, for the screen's control to show.
    Event<const std::shared_ptr<model::MediaNode>&> OnShowMedia;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace atrium::media
