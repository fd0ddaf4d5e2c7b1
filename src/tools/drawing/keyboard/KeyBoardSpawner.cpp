/*
 * Moves one shared keyboard between screens, while each spawner keeps its own flag for whether it
 * is shown from here. Show picks a pose, places the keyboard and hands the input to a web binding;
 * Hide parks it again. OnUpdate watches the binding of the screen beside the spawner, so a
 * keyboard taken or let go there without Toggle still updates the flag. The slot behind
 * KeyboardInstance is the shared state, and _ensureKeyboard fills it before Show uses it.
 */
#include "tools/drawing/keyboard/KeyBoardSpawner.h"

#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/media/webdisplay/BrowserInput.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::drawing {

Ref<KeyboardController>& KeyBoardSpawner::KeyboardInstance() {
    return Slot<Ref<KeyboardController>>();
}

// The tilt follows the gaze: a level look (f.y = 0) gives t = 0.5 and 65 degrees, f.y of 0.7 or
// more gives t = 0 and 130 degrees, and -0.7 or less gives t = 1 and 0 degrees. The offsets run
// along the head's own axes, so the position follows its pitch and roll.
Pose KeyBoardSpawner::PoseNearHeadset(const Pose& head, float right, float up, float forward) {
    const Vec3 r = head.rotation * kRight, u = head.rotation * kUp, f = head.rotation * kForward;
    Vec3 axis{-r.x, 0, -r.z};
    const float length = Length(axis);
    // With the head on its side the flattened right axis shrinks to nothing; the test avoids a
    // division by zero and kForward then stands in.
    axis = length <= 1e-5f ? Vec3() : axis / length;
    if (Dot(axis, axis) < 1e-6f) axis = kForward;
    float t = std::clamp((std::min(f.y, 0.7f) - 0.7f) / -1.4f, 0.f, 1.f);
    if (f.y < -0.7f) t = 1;
    const Quat rotation = AngleAxis(130 - 130 * t, axis) * LookRotation(axis, kUp);
    return {head.position + f * forward + r * right + u * up, rotation};
}

// The shared keyboard.

void KeyBoardSpawner::OnEnable() {
    _ensureKeyboard();
    if (const Ref<KeyboardController>& keyboard = KeyboardInstance())
        keyboard->ClosePressed.Add(this, &KeyBoardSpawner::_onClosePressed);
}

void KeyBoardSpawner::OnDisable() {
    if (const Ref<KeyboardController>& keyboard = KeyboardInstance())
        keyboard->ClosePressed.Remove(this, &KeyBoardSpawner::_onClosePressed);
}

void KeyBoardSpawner::_ensureKeyboard() {
    Ref<KeyboardController>& keyboard = KeyboardInstance();
    if (keyboard) return;
    // A keyboard already in the scene is preferred to a new one. A new one starts parked, and
    // without a prefab the slot stays empty.
    keyboard = scene::FindFirst<KeyboardController>(scene::Search::All);
    if (keyboard || !keyBoardPrefab) return;
    scene::Node& made = scene::Instantiate(keyBoardPrefab, {.pose = Pose{KeyboardController::kParked, {}}});
    keyboard = made.GetInChildren<KeyboardController>(scene::Search::All);
}

void KeyBoardSpawner::OnStart() {
    _headsetTransform = toolkit::Rig::Head();
    // The menu of the tool that the spawner belongs to: below the nearest object with a view, or the topmost one.
    Ref<scene::Node> tool = GetNode();
    while (tool->Parent() && tool->Parent()->Parent() && !tool->Get<relay::View>()) tool = tool->Parent();
    _menuView = tool->GetInChildren<widgets::MenuView>(scene::Search::All);
    if (_menuView) {
        _menuView->OnRemoteOpenCallback.Add(this, &KeyBoardSpawner::_onMenuOpenedRemotely);
        _menuView->OnCloseCallback.Add(this, &KeyBoardSpawner::_onMenuClosed);
    }
}

void KeyBoardSpawner::OnUpdate() {
    if (!_binding) {
        // A screen without a page binding is asked again now and then, not every frame.
        if (Time::Now() < _nextSearch) return;
        _nextSearch = Time::Now() + 1;
        const Ref<scene::Node> screen = GetNode().Parent();
        _face = screen ? screen->GetInChildren<media::WebDisplay>(scene::Search::All) : nullptr;
        _binding = _face ? _face->Get<media::WebDisplayKeyboard>() : nullptr;
        if (!_binding) return;
    }
    // Comparing with the frame before finds the moment of change. Toggle has already set _visible,
    // so Show is not repeated for it.
    const bool attached = _face && _binding->IsAttachedTo(*_face);
    // Taken: shown here. Let go: the binding has hidden it, or another screen has it now.
    if (attached && !_wasAttached && !_visible) Show(_face);
    if (!attached && _wasAttached) _visible = false;
    _wasAttached = attached;
}

void KeyBoardSpawner::OnDestroy() {
    if (_menuView) {
        _menuView->OnRemoteOpenCallback.Remove(this, &KeyBoardSpawner::_onMenuOpenedRemotely);
        _menuView->OnCloseCallback.Remove(this, &KeyBoardSpawner::_onMenuClosed);
    }
}

// The spawner that shows the keyboard hides it, but an active spawner raises OnKeyBoardClosed even
// when it had nothing shown.
void KeyBoardSpawner::_onClosePressed() {
    if (!IsActiveAndEnabled()) return;
    if (_visible) Hide();
    OnKeyBoardClosed();
}

// Showing and hiding.

void KeyBoardSpawner::Toggle(Ref<media::IBrowserKeyBoardInput> input) {
    const Ref<KeyboardController>& keyboard = KeyboardInstance();
    // _visible can outlast a keyboard hidden by other means, so isVisible is asked too and the
    // press shows it again.
    if (!_visible || (keyboard && !keyboard->isVisible)) {
        Show(std::move(input));
    } else {
        Hide();
    }
}

void KeyBoardSpawner::Show(Ref<media::IBrowserKeyBoardInput> input) {
    _ensureKeyboard();
    const Ref<KeyboardController>& keyboard = KeyboardInstance();
    if (!keyboard) return;
    if (!_headsetTransform) _headsetTransform = toolkit::Rig::Head();
    Pose pose;
    // The spawn point comes first only with a menu that was not opened remotely. Otherwise the
    // headset decides, and the spawn point serves when there is no headset.
    if (localSpawnPoint && _menuView && !_menuOpenedRemotely) {
        pose = localSpawnPoint->WorldPose();
    } else if (_headsetTransform) {
        pose = PoseNearHeadset(_headsetTransform->WorldPose(), rightOffset, upOffset, forwardOffset);
    } else if (localSpawnPoint) {
        pose = localSpawnPoint->WorldPose();
    }
    keyboard->GetNode().SetWorldPose(pose);
    keyboard->Show(pose.position, ToEuler(pose.rotation));

    // The binding on the keyboard, or else the screen's own.
    Ref<media::WebDisplayKeyboard> binding = keyboard->Get<media::WebDisplayKeyboard>();
    if (!binding) {
        const Ref<scene::Node> screen = GetNode().Parent();
        binding = (screen ? *screen : GetNode()).GetInChildren<media::WebDisplayKeyboard>(scene::Search::All);
    }
    if (binding && input) binding->AttachKeyBoard(input);
    _visible = true;
}

void KeyBoardSpawner::Hide() {
    if (const Ref<KeyboardController>& keyboard = KeyboardInstance()) keyboard->Hide();
    _visible = false;
}

void KeyBoardSpawner::ListFields(Fields& fields) {
    ATRIUM_FIELDS(rightOffset, upOffset, forwardOffset, localSpawnPoint, keyBoardPrefab);
}

}  // namespace atrium::drawing
