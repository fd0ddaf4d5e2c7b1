#pragma once

#include <functional>

#include "platform/base/App.h"
#include "platform/scene/Node.h"
#include "platform/xr/Key.h"
#include "platform/xr/SimulatedHeadset.h"

namespace atrium::test {

using xr::Button;
using xr::Key;
using xr::Side;

/// The person in the simulated headset. It moves only the head, the controllers and the keys, over frames as a person
/// would, and calls nothing inside the app. Points are in the world; everything but the keys needs a `toolkit::Rig`.
///
///     Puppet user([&] { stage.Step(); });
///     user.Poke(*FindNode("Lamp/Switch"));
class Puppet {
public:
    /// Serves the current app, with its simulated headset; it plugs one in if there is none. `step` runs one frame,
    /// and may step other apps too. Each call below leaves this puppet's app the current one.
    explicit Puppet(std::function<void()> step);

    xr::SimulatedHeadset& Headset() const { return *_headset; }
    void Step(int frames = 1);
    void Wait(float seconds);

    /// The middle of the collider on a node, or else of the first below it, or else the node's origin.
    static Vec3 MiddleOf(const scene::Node& node);

    // The head. The hands come along.
    /// Walks, within the play area, until the head is above the point.
    void StandAt(Vec3 point);
    void LookAt(Vec3 point);
    /// Stands at that distance on the node's -z side, where its face is, and looks at it.
    void StandBefore(const scene::Node& node, float distance = 0.5f);

    // The hands.
    Pose HandPose(Side side = Side::Right);
    /// In a straight line; in a single frame at 0 seconds.
    void MoveHand(const Pose& to, Side side = Side::Right, float seconds = kMoveSeconds);
    void MoveHandTo(Vec3 point, Side side = Side::Right, float seconds = kMoveSeconds);
    void MoveHandBy(Vec3 offset, Side side = Side::Right, float seconds = kMoveSeconds);
    void MoveFingertipTo(Vec3 point, Side side = Side::Right, float seconds = kMoveSeconds);
    /// Back to the hip, in one frame.
    void RestHand(Side side = Side::Right);

    void Press(Button button, Side side = Side::Right);
    void LetGo(Button button, Side side = Side::Right);
    void Click(Button button, Side side = Side::Right);
    /// Pushes the stick and lets it spring back.
    void FlickStick(Vec2 direction, Side side = Side::Right);

    /// Pushes the fingertip into a node from the side that the head is on, and takes the hand away again.
    /// The hand jumps to just before it, so that it touches nothing on the way.
    void Poke(const scene::Node& node, Side side = Side::Right);
    void Poke(Vec3 point, Vec3 direction, Side side = Side::Right);
    /// Puts the hand on a node, and leaves it there.
    void Touch(const scene::Node& node, Side side = Side::Right);
    /// Touches it and squeezes the grip. False when the hand then holds nothing.
    bool Grab(const scene::Node& node, Side side = Side::Right);
    /// Comes to rest and lets go; a tool that stays in the hand gets the second squeeze that it needs.
    void Release(Side side = Side::Right);
    /// Lets go in mid-swing.
    void Throw(Vec3 velocity, Side side = Side::Right);
    /// Grabs it, moves it until its origin is at the point, and lets go.
    bool Carry(const scene::Node& node, Vec3 to, Side side = Side::Right);

    /// Aims from before the chest.
    void PointAt(Vec3 point, Side side = Side::Right);
    void PointAndClick(Vec3 point, Side side = Side::Right);
    /// Aims the arc, lets go and waits out the blink. False when the play area has not moved.
    bool TeleportTo(Vec3 point, Side side = Side::Right);

    // The keyboard.
    /// Presses the keys in order, and lets go of them all: `PressKeys({Key::LeftControl, Key::T})`.
    void PressKeys(std::initializer_list<Key> keys);
    void PressKey(Key key) { PressKeys({key}); }
    /// Each character as text and, where it has one, as a key. '\n' is Return and '\b' Backspace.
    void Type(std::string_view text);

    void TakeOffHeadset();
    void PutOnHeadset();

private:
    static constexpr float kMoveSeconds = 0.2f;

    Pose _playArea();
    Pose _head();
    void _moveBody(const Pose& change);
    void _settle();

    App& _app;
    std::function<void()> _step;
    xr::SimulatedHeadset* _headset;
};

}  // namespace atrium::test
