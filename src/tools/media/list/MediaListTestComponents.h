#pragma once

#include "platform/physics/Listeners.h"

namespace atrium::media {

class MediaList;
class TempMediaDisplay;

/// A pad that stands in for a tool's button while a list is tried out: a fingertip that enters it raises `onClick`.
class MediaListTestUiButton : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";
    /// Its listeners are set up with the scene.
    Event<> onClick;

    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag); }
};

/// Attaches a picture quad to a list before the list's first frame, so that show-on-display has somewhere to go.
/// Without a list, the one that the spawners share.
class TempMediaListDisplayTest : public scene::Component {
public:
    Ref<TempMediaDisplay> tempMediaDisplay;
    Ref<MediaList> mediaList;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
};

}  // namespace atrium::media
