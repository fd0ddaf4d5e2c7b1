#include "platform/xr/Input.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/Time.h"

namespace atrium::xr {
namespace {

constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;
/// How fast an eased axis moves towards its keys, in its range a second.
constexpr float kAxisEase = 3;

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

float Input::SmoothedAxis(std::string_view name) const {
    if (name == "Horizontal") return _smoothed.x;
    if (name == "Vertical") return _smoothed.y;
    return Axis(name);
}

void Input::FeedMouse(Vec2 position, Vec2 delta) {
    // Moves in a row are one.
    if (!_fed.empty() && _fed.back().kind == Fed::Kind::Move) {
        _fed.back().position = position;
        _fed.back().delta += delta;
        return;
    }
    _fed.push_back({.kind = Fed::Kind::Move, .position = position, .delta = delta});
}

void Input::FeedWheel(float notches) {
    _fed.push_back({.kind = Fed::Kind::Wheel, .notches = notches});
}

void Input::FeedTouch(int id, Vec2 position, bool down) {
    _fedTouches.push_back({id, down ? Touch::Stage::Moved : Touch::Stage::Ended, position});
}

void Input::ReleaseAll() {
    std::erase_if(_fed, [](const Fed& fed) { return fed.kind == Fed::Kind::Switch; });
    for (size_t index = 0; index < _held.size(); ++index) {
        if (_held[index]) _feed(index, false);
    }
}

const Input::Edges& Input::_edges() const {
    return Time::InFixedStep() ? _stepEdges : _frameEdges;
}

void Input::_feed(size_t index, bool down) {
    if (index != size_t(Key::None)) _fed.push_back({.kind = Fed::Kind::Switch, .index = index, .down = down});
}

void Input::_advance() {
    _frame = {.text = std::exchange(_nextText, {}), .mouse = _frame.mouse};

    // What was fed is taken in its order, as far as one frame can show it: a switch changes at most once, a move
    // after a change waits for the next frame, so that the press is seen where the mouse was, and so does a change
    // after a turn of the wheel, so that the turn is seen with the keys held when it came.
    Switches before = _held;
    bool hasSwitched = false, hasTurned = false;
    auto fed = _fed.begin();
    for (; fed != _fed.end(); ++fed) {
        if (fed->kind == Fed::Kind::Move) {
            if (hasSwitched) break;
            _frame.mouse = fed->position;
            _frame.mouseDelta += fed->delta;
        } else if (fed->kind == Fed::Kind::Wheel) {
            _frame.wheel += fed->notches;
            hasTurned = true;
        } else if (_held[fed->index] != fed->down) {
            if (_held[fed->index] != before[fed->index] || hasTurned) break;
            _held[fed->index] = fed->down;
            hasSwitched = true;
        }
    }
    _fed.erase(_fed.begin(), fed);

    _frameEdges = {_held & ~before, before & ~_held};
    _stepEdges.down |= _frameEdges.down;
    _stepEdges.up |= _frameEdges.up;
    float step = kAxisEase * Time::UnscaledDelta();
    auto ease = [step](float value, float target) {
        if (value * target < 0) value = 0;
        return value + std::clamp(target - value, -step, step);
    };
    _smoothed = {ease(_smoothed.x, Axis("Horizontal")), ease(_smoothed.y, Axis("Vertical"))};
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
