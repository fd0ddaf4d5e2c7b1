#pragma once

#include "foundation/model/config/SystemConfig.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::room_flow {

/// One line of the connection panel.
class DebugInfoPanelItem : public scene::Component {
public:
    Ref<graphics::TextRenderer> image, label, stateString;
    std::string successIcon = "check-circle", failIcon = "alert-circle";

    void UpdateState(bool state, std::string value);
};

/// Until the user is in, checks the internet, the room service and the back end, and shows itself when one fails.
class DebugInfoPanel : public scene::Component {
public:
    /// Shown and hidden.
    Ref<scene::Node> card;
    Ref<DebugInfoPanelItem> wifi, internet, photonServerConnection, authServer;
    Ref<graphics::TextRenderer> photonDetails;
    Ref<scene::Node> closeButton, upButton, downButton;

    /// With the room service's line brought up to date.
    void Show();
    void Hide() { card->SetActive(false); }
    /// With a target, it appears there.
    void Toggle(Ref<scene::Node> target = {});
    bool IsShown() const { return card->IsActiveSelf(); }
    /// Up is -1 and down +1, easing by a step at a time; 0 goes back to the top at once.
    void Scroll(int direction);

private:
    void OnStart() override;

    void _startChecking();
    void _stop();
    void _recheck();
    Task<> _updateStats();
    Task<> _checkBackEnd();
    void _onBackEndAnswer(const std::optional<model::RegionObject>& config);
    void _onBackEndError();
    void _setWifi();
    void _setRoomService();
    void _fail(DebugInfoPanelItem& line, std::string text);
    void _show();
    void _setDetails(std::string text);
    void _showFromOffset();

    /// The whole of the details, of which the panel shows the lines from `_scrollOffset` down.
    std::string _message;
    /// How far down the details are scrolled, in the text's own units.
    float _scrollOffset = 0;
    /// The room service's line failed at the last check.
    bool _isRoomServiceDown = false;
};

DebugInfoPanel& AddDebugInfoPanel(scene::Node& parent);

}  // namespace atrium::room_flow
