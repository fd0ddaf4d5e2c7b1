#pragma once

#include <array>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::xr {
class Input;
class SimulatedHeadset;
}  // namespace atrium::xr

namespace atrium::toolkit {

/// The desktop's working hand. It floats beside the cursor and aims at what is under it; the left button reaches out
/// and pokes that, and the right button reaches out and takes it. What a right click takes stays in the hand, with the
/// left button to use it, until the next right click puts it down; what a right drag takes is let go with the button.
/// The wheel brings what it carries nearer, or turns it with Shift; with Ctrl, the wheel is the other hand's.
class CursorHand {
public:
    Side side = Side::Right;

    /// `cursor` is the ray through the cursor, in the world.
    void Drive(xr::SimulatedHeadset& headset, const Rig& rig, const xr::Input& input, const Ray& cursor);
    /// Whether the right button is down with nothing to take.
    bool IsLooking() const { return _state == State::Looking; }
    bool IsCarrying() const { return _state == State::Carrying; }
    /// Whether it holds what it carries with the right button up, until a right click.
    bool Keeps() const { return _keeps; }
    bool IsIdle() const { return _state == State::Hovering && _reach == 0; }

private:
    enum class State { Hovering, Poking, Taking, Carrying, Looking };

    void _enter(State state);
    void _choose(const xr::Input& input, const Ray& cursor);
    void _advance(const xr::Input& input);
    void _pick(const Ray& cursor);
    Ref<physics::Collider> _collider() const { return _target ? _target->collider : nullptr; }
    /// Lets go of what goes out of reach.
    void _follow(const Ray& cursor);
    /// Keeps where the things within reach that can be taken stand in this frame.
    void _remember(Vec3 eye);
    /// What the cursor was on, where the screen showed a thing that moved since: a slow frame shows things where they
    /// were a frame or two before the one that reads the click. The nearest, with where it was touched now.
    std::optional<physics::Hit> _seenUnder(const Ray& cursor) const;
    /// A thing that can be taken, smaller than what is under the cursor and a few pixels beside it: a pen that lies on
    /// a board's tray, rather than the board.
    std::optional<physics::Hit> _smallBeside(const Ray& cursor) const;
    /// `reaches` while the hand reaches to take, and in the frame in which it closes.
    Pose _aim(const Ray& cursor, const Node& head, float wheel, bool reaches);
    Pose _carry(const Ray& cursor, const Node& playArea, const xr::Input& input);
    /// Where the middle of the face of what is held that lies farthest that way belongs, as the hold keeps it.
    std::optional<Vec3> _deepestToward(Vec3 direction) const;

    State _state = State::Hovering;
    Ref<Interactable> _held;
    /// What is under the cursor. A canvas has no collider, and is only aimed at.
    std::optional<physics::Hit> _target;
    /// What the hand is reaching for, and how far into it the fingertip goes.
    Vec3 _goal;
    /// What a reach to take goes after, the goal's place beside it and where it was in the last frame; whether it
    /// moved since, whether the hand has closed on it and whether it is now to take hold of it.
    Ref<Node> _taken;
    Vec3 _grasp, _takenAt;
    bool _moves = false, _closed = false, _takesHold = false;
    /// Where the things that can be taken stood in the frames of the last moments, the newest first, with how long
    /// each frame took.
    struct Sighting {
        Ref<physics::Collider> collider;
        Pose pose;
    };
    struct Sightings {
        std::vector<Sighting> things;
        float seconds = 0;
    };
    std::array<Sightings, 16> _sightings;
    float _depth = 0;
    /// From 0 beside the cursor to 1 at the goal, and the time it has spent there.
    float _reach = 0;
    float _dwell = 0;
    /// Pixels that the mouse has moved in this state.
    float _drag = 0;
    /// Since the right button last went down, for telling a click from a hold.
    float _pressSeconds = 0;
    int _pressFrames = 0;
    bool _keeps = false;
    /// A click took hold, and what it took has not come into the hand yet.
    bool _awaitsCopy = false;
    float _hoverDistance = 0.55f;
    float _carryDistance = 0;
    float _shownDistance = 0;
    /// How long the left button has set what is held down on a surface, and how far off it came to lie there.
    float _settingDown = 0;
    std::optional<float> _setDownAt;
    /// How far aside of the cursor's ray the hand holds it there.
    Vec3 _setDownShift{};
    /// In the play area's space.
    Quat _rotation;
    bool _grips = false;
    bool _triggers = false;
    /// Whether the poke has had a button under the cursor, which its touch presses.
    bool _pokesButton = false;
};

}  // namespace atrium::toolkit
