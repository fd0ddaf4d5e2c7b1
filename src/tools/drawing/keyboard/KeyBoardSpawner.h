#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/media/webdisplay/RoomKeyboard.h"

namespace atrium::media {
class WebDisplay;
class WebDisplayKeyboard;
}  // namespace atrium::media
namespace atrium::widgets {
class MenuView;
}

namespace atrium::drawing {

class KeyboardController;

/// Shows the one keyboard of the app at a screen: at its spawn point, or near the headset when the screen has none
/// or its menu was opened from afar. Each screen has one, and a press on another screen's moves the keyboard there.
/// A screen whose web binding takes the keyboard by itself, as its panel's keyboard button does, gets it shown here.
class KeyBoardSpawner : public scene::Component, public media::IKeyBoardSpawner {
public:
    /// Along the headset's axes, in metres.
    float rightOffset = -0.295f, upOffset = 0.144f, forwardOffset = 0.116f;
    Ref<scene::Node> localSpawnPoint;
    scene::Template keyBoardPrefab;
    Event<> OnKeyBoardClosed;

    /// The keyboard of the app; empty until a spawner is enabled.
    static Ref<KeyboardController>& KeyboardInstance();
    /// Where the keyboard goes for a head with this pose.
    static Pose PoseNearHeadset(const Pose& head, float right, float up, float forward);

    void Toggle(Ref<media::IBrowserKeyBoardInput> input) override;
    void Show(Ref<media::IBrowserKeyBoardInput> input);
    void Hide() override;
    bool IsVisible() const { return _visible; }

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _ensureKeyboard();
    void _onClosePressed();
    void _onMenuOpenedRemotely() { _menuOpenedRemotely = true; }
    void _onMenuClosed() { _menuOpenedRemotely = false; }

    Ref<scene::Node> _headsetTransform;
    Ref<widgets::MenuView> _menuView;
    bool _menuOpenedRemotely = false;
    bool _visible = false;
    Ref<media::WebDisplay> _face;
    Ref<media::WebDisplayKeyboard> _binding;
    bool _wasAttached = false;
    double _nextSearch = 0;
};

}  // namespace atrium::drawing
