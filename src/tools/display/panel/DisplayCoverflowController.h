#pragma once

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"
#include "tools/media/pictures/ITempMediaDisplay.h"

namespace atrium::media {
class CoverflowSpawner;
}

namespace atrium::display {

class DisplayFacade;

/// The kinds of the media list that a screen's panel opens.
enum class CoverflowType : int32_t { AllScreenshots, UserScreenshots, AllImages, AllVideos, UserVideos, Models3D };
ATRIUM_ENUM_NAMES(CoverflowType, AllScreenshots, UserScreenshots, AllImages, AllVideos, UserVideos, Models3D)

/// Opens and closes the room's shared media list for a screen's panel, and puts the item that a user picks on the
/// screen.
class DisplayCoverflowController final : public scene::Component, public media::ITempMediaDisplay {
public:
    Ref<DisplayFacade> displayFacade;
    /// The first among the children when not set.
    Ref<media::CoverflowSpawner> coverflowSpawner;
    bool autoPlayOnSelect = true;

    media::ITempMediaDisplay& ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3> onTextureLoaded,
                                            bool playInstant, bool setAsGlobal) override;
    void UpdateTexture() override {}
    /// Hides the list.
    void Dispose() { HideCoverflow(); }

    /// The same kind again closes it.
    void ToggleCoverflow(CoverflowType type);
    void ShowCoverflow(CoverflowType type);
    void HideCoverflow();
    bool IsOpen() const { return _isOpen; }
    CoverflowType CurrentCoverflowType() const { return _currentCoverflowType; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    CoverflowType _currentCoverflowType = CoverflowType::AllScreenshots;
    bool _isOpen = false;
};

}  // namespace atrium::display
