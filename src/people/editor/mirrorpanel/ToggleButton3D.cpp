/*
 * Keeps an on/off state and shows it as a colour and in an optional Toggle component on the same
 * node. Select and Deselect only change the state and its look; the signal goes out from
 * _dispatchSignal, which a press and the announcement after disabling call. Code can therefore set
 * a button without its listeners hearing of it.
 */
#include "people/editor/mirrorpanel/ToggleButton3D.h"

#include "foundation/core/signals/Signals.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::editor {

void ToggleButton3D::OnCreate() {
    if (!_toggleRenderer) _toggleRenderer = GetNode().GetInChildren<graphics::Renderer>(scene::Search::All);
    _button = GetNode().Get<interaction::Button>();
    if (_toggleRenderer && toggleSprite) {
        graphics::PropertyBlock& block = _toggleRenderer->EditPropertyBlock();
        block.SetTexture("_BaseMap", toggleSprite);
        block.SetTexture("_MainTex", toggleSprite);
    }
}

void ToggleButton3D::OnStart() {
    // Sets state and colour for the start without sending the signal.
    if (toggleIsActive)
        Select();
    else
        Deselect();
}

void ToggleButton3D::OnEnable() {
    WireRelease(_button, {this, &ToggleButton3D::_pressedButton}, true);
}

void ToggleButton3D::OnDisable() {
    WireRelease(_button, {this, &ToggleButton3D::_pressedButton}, false);
    // A toggle that starts off tells that it is off when its panel goes away.
    CallAfter("announceOff", 0, {this, &ToggleButton3D::_announceOff});
}

void ToggleButton3D::_announceOff() {
    // A button that starts off is first reset, so it sends false even if it was on. One that
    // starts on sends its current state unchanged.
    if (!toggleIsActive) Deselect();
    _dispatchSignal();
}

void ToggleButton3D::Select() {
    _currentState = true;
    _colorRenderer(kSelectedColor);
    _syncToggle();
}

void ToggleButton3D::Deselect() {
    _currentState = false;
    _colorRenderer(kDeselectedColor);
    _syncToggle();
}

void ToggleButton3D::_syncToggle() {
    if (const Ref<interaction::Toggle> toggle = Get<interaction::Toggle>()) toggle->IsActive = _currentState;
}

void ToggleButton3D::_pressedButton() {
    // The state flips before the dispatch, so listeners receive the new value.
    if (_currentState)
        Deselect();
    else
        Select();
    _dispatchSignal();
}

void ToggleButton3D::_dispatchSignal() {
    if (!signalToSend.empty()) core::Signals::Dispatch(signalToSend, _currentState);
    _syncToggle();
}

void ToggleButton3D::_colorRenderer(Color color) {
    // Looked up here too, so that a colour set before OnCreate finds its renderer.
    if (!_toggleRenderer) _toggleRenderer = GetNode().GetInChildren<graphics::Renderer>(scene::Search::All);
    if (!_toggleRenderer) return;
    graphics::PropertyBlock& block = _toggleRenderer->EditPropertyBlock();
    block.SetColor("_BaseColor", color);
    block.SetColor("_Color", color);
}

void ToggleButton3D::ListFields(Fields& fields) {
    ATRIUM_FIELDS(toggleIsActive, signalToSend, toggleSprite, _toggleRenderer);
}

}  // namespace atrium::editor
