#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Listeners.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::room_tools {

/// The watch on the user's own wrist: the time, their speak time and their microphone. It wakes when it is looked at.
class ToolWristWatch : public scene::Component, public physics::ITriggerListener {
public:
    /// The face, which turns red while muted.
    Ref<graphics::Renderer> displayRenderer;
    Ref<graphics::TextRenderer> muteIcon, m_TimeText, speakTime;
    /// All that shows only while it is looked at.
    Ref<scene::Node> display;
    /// Before the eyes while muted.
    Ref<scene::Node> headsetMuteIcon;
    Ref<widgets::MenuView> menu;
    Ref<widgets::MenuButtonToggle> toggleMute;
    /// Added to the time that is shown.
    int MinuteOffset = 0;
    float scaleFactor = 1.5f;

    // Neither does anything while the menu is open.
    void OnLookAt(bool instant) { _wake(true, instant); }
    void OnStopLookAt(bool instant) { _wake(false, instant); }
    void ToggleMute(bool state);
    void OnTriggerEnter(physics::Collider& other) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void _wake(bool awake, bool instant);
    bool _isLookedAt() const;
    void _updateTime();
    void _setMuteIcons(bool muted);

    bool _isAwake = false, _showsMuted = false;
};

/// "WristWatch", with its menu, for the rig's left hand.
ToolWristWatch& AddWristWatch(scene::Node& leftHand, scene::Node& head);

}  // namespace atrium::room_tools
