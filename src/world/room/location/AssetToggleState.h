#pragma once

#include "platform/relay/View.h"
#include "platform/scene/Animator.h"

namespace atrium::room {

/// Shows and hides parts of a location for everybody, and tells newcomers how far their animations have got.
class AssetToggleState : public scene::Component {
public:
    std::vector<Ref<scene::Node>> toggleObjects;
    std::vector<Ref<scene::Animator>> animations;
    bool visible = false;
    Event<> OnShow, OnHide;

    /// Both start the animations over.
    void Show() { _setAll(true); }
    void Hide() { _setAll(false); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(toggleObjects, animations, visible); }

private:
    void OnCreate() override;
    void OnStart() override;

    void _setAll(bool shown);
    void _publish(bool shown, std::vector<bool> visibilities, std::vector<float> times);
    void _requestAssetToggleState(int requester);
    void _updateAssetToggleState(bool shown, std::vector<bool> visibilities, std::vector<float> times);

    /// Without its own view, it works on this client alone.
    bool _hasPhotonView = false;
};

}  // namespace atrium::room
