#include "platform/xr/Input.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/Time.h"

namespace atrium::xr {
namespace {

constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

}  // namespace

Input::Input() {
    App::Current().On(Phase::Input).Add(this, &Input::_advance);
    App::Current().On(Phase::Physics).Add(this, [this] { _stepEdges = {}; });
}

Input& Input::Current() {
    return Slot<Input>();
}

float Input::Axis(std::string_view name) const {
    auto either = [this](Key a, Key b) { return IsHeld(a) || IsHeld(b) ? 1.f : 0.f; };
    if (name == "Horizontal") return either(Key::D, Key::RightArrow) - either(Key::A, Key::LeftArrow);
    if (name == "Vertical") return either(Key::W, Key::UpArrow) - either(Key::S, Key::DownArrow);
    if (name == "Mouse X") return MouseDelta().x * kAxisPerPixel;
    if (name == "Mouse Y") return MouseDelta().y * kAxisPerPixel;
    if (name == "Mouse ScrollWheel") return Wheel() * kAxisPerNotch;
    return 0;
}

void Input::FeedMouse(Vec2 position, Vec2 delta) {
    _next.mouse = position;
    _next.mouseDelta += delta;
}

void Input::FeedTouch(int id, Vec2 position, bool down) {
    _fedTouches.push_back({id, down ? Touch::Stage::Moved : Touch::Stage::Ended, position});
}

void Input::ReleaseAll() {
    _fedSwitches.clear();
    for (size_t index = 0; index < _held.size(); ++index) {
        if (_held[index]) _feed(index, false);
    }
}

const Input::Edges& Input::_edges() const {
    return Time::InFixedStep() ? _stepEdges : _frameEdges;
}

void Input::_feed(size_t index, bool down) {
    if (index != size_t(Key::None)) _fedSwitches.emplace_back(index, down);
}

void Input::_advance() {
    _frame = std::exchange(_next, {.mouse = _next.mouse});

    // A switch changes at most once per frame. What follows a second change waits with it, to keep the order.
    Switches before = _held;
    auto fed = _fedSwitches.begin();
    for (; fed != _fedSwitches.end(); ++fed) {
        auto [index, down] = *fed;
        if (_held[index] != before[index] && _held[index] != down) break;
        _held[index] = down;
    }
    _fedSwitches.erase(_fedSwitches.begin(), fed);

    _frameEdges = {_held & ~before, before & ~_held};
    _stepEdges.down |= _frameEdges.down;
    _stepEdges.up |= _frameEdges.up;
    _advanceTouches();
}

void Input::_advanceTouches() {
    using enum Touch::Stage;
    std::erase_if(_touches, [](const Touch& touch) { return touch.stage == Ended; });
    for (Touch& touch : _touches) touch = {touch.id, Stationary, touch.position};

    auto fed = _fedTouches.begin();
    for (; fed != _fedTouches.end(); ++fed) {
        auto touch = std::ranges::find(_touches, fed->id, &Touch::id);
        if (touch == _touches.end()) {
            if (fed->stage != Ended) _touches.push_back({fed->id, Began, fed->position});
            continue;
        }
        if (touch->stage == Ended || (touch->stage == Began && fed->stage == Ended)) break;
        touch->delta += fed->position - std::exchange(touch->position, fed->position);
        if (touch->stage != Began) touch->stage = fed->stage;
    }
    _fedTouches.erase(_fedTouches.begin(), fed);
}

}  // namespace atrium::xr
