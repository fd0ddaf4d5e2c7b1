#pragma once

#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "platform/scene/Component.h"

namespace atrium::api {

/// Holds the app's media providers. A second one replaces the first.
class MediaInformationManager : public scene::Component {
public:
    /// Throws when there is none.
    static MediaInformationManager& Instance() { return *Slot<Ref<MediaInformationManager>>(); }

    ZarnPictureInformationProvider pictureProvider;

private:
    void OnStart() override;
};

}  // namespace atrium::api
