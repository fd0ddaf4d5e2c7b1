#include "platform/toolkit/desktop/CursorHand.h"

#include "platform/canvas/Canvas.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Listeners.h"
#include "platform/physics/Queries.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"

namespace atrium::toolkit {
namespace {

using xr::MouseButton;

constexpr float kSightDistance = 30;
/// How far the hand reaches when it is empty, and with a tool in it.
constexpr float kMaxReach = 8, kToolReach = 1.5f;
constexpr float kMinDistance = 0.25f;
constexpr float kReachSeconds = 0.08f;
/// Long enough for a few physics steps to see the touch.
constexpr float kDwellSeconds = 0.08f;
constexpr float kPokeDepth = 0.002f, kTakeDepth = 0.03f;
/// What moves less than this in a frame stands still.
constexpr float kStill = 0.01f;
/// A click takes what the screen showed under the cursor so long before it was read, or two frames before, whichever
/// is longer: the screen shows a frame that is older than the one that reads the click, by a frame or two and the
/// time that the click takes to come.
constexpr float kSeenSeconds = 0.3f;
constexpr size_t kSeenFrames = 2;
/// A hovering fingertip, and a carried one, keep this far from what is under the cursor.
constexpr float kClearance = 0.1f;
/// How far before what it is pressed to a carried tool's tip stays: near enough to touch, clear of going through.
constexpr float kTouchGap = 0.002f;
/// A tip pressed to within this of a surface follows it at once.
constexpr float kSurfaceHold = 0.02f;
/// What is set down on a surface comes down onto it from this high, in this time: long enough for a few of the
/// frames of a slow machine to show it come down.
constexpr float kSetDownHeight = 0.1f, kSetDownSeconds = 0.5f;
/// The hovering hand keeps out of the cursor's way, right and down, per metre from the eye: however near the panel
/// that is read, what the cursor points at stays in sight, and the fingertip points to it.
constexpr Vec2 kAside{0.17f, -0.2f};
/// Nearer than this, as before the menu of the watch on the other wrist, the hand looks so big that it would still
/// hide what lies about the cursor: it keeps as far aside as at this distance, and so comes to lie below what is read.
constexpr float kLeastAside = 0.55f;
/// A trigger that is thicker than this all round is a zone to stand in, and no button.
constexpr float kZoneThickness = 0.45f;
constexpr float kZoomPerNotch = 1.12f, kDegreesPerNotch = 15;
constexpr float kCarryEasing = 18;
/// A press of the right button that moves less than this many pixels is a click. One that takes a thing is a click,
/// which leaves the thing in the hand, when it also ends within this time or this many frames: a slow frame or two.
constexpr float kClickPixels = 6;
constexpr float kClickSeconds = 0.45f;
constexpr int kClickFrames = 3;
/// How long the hand waits, after a click, for the copy that a list or a stand hands over.
constexpr float kHandOverSeconds = 1;
/// What a click keeps in the hand comes this near, to work with at arm's length.
constexpr float kKeptDistance = 0.6f;
/// A right click takes a small thing this far beside the cursor, as an angle from the eye, rather than the bigger one
/// under the cursor: about 15 pixels of a window 720 high. Only things within this distance of where the cursor
/// meets the big one count.
constexpr float kBesideAngle = 0.022f, kBesideDistance = 0.15f;
/// Only what is under the cursor and at least this big, in metres, gives way to what is beside it, and only to what is
/// smaller by this many times: a board to its pen, not a ball to what flies by it.
constexpr float kBigThing = 0.5f, kSmallerBy = 3;
constexpr physics::Filter kPickable{physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer) &
                                    ~scene::MaskOf(scene::layer::kLocalAvatar)};

bool CanBeTaken(const physics::Collider& collider) {
    return Interactable::Of(collider) || collider.GetNode().GetInParents<IGraspable>();
}

bool IsZone(const physics::Collider& collider) {
    if (!collider.IsTrigger()) return false;
    auto* box = dynamic_cast<const physics::BoxCollider*>(&collider);
    Vec3 size = box ? glm::abs(box->Size() * box->GetNode().LossyScale()) : collider.WorldBounds().size;
    return std::min({size.x, size.y, size.z}) > kZoneThickness && !CanBeTaken(collider);
}

/// What a touch presses needs no trigger, with which a hand's ray would press it a second time.
bool IsButton(const physics::Collider& collider) {
    return collider.IsTrigger() && collider.Get<physics::ITriggerListener>() && !collider.Get<Interactable>();
}

float Largest(Vec3 size) {
    return std::max({size.x, size.y, size.z});
}

Pose WithFingertipAt(Vec3 point, Quat rotation) {
    return {point - rotation * Controller::kFingertip, rotation};
}

}  // namespace

void CursorHand::Drive(xr::SimulatedHeadset& headset, const Rig& rig, const xr::Input& input, const Ray& cursor) {
    const Node& playArea = rig.GetNode();
    Ref<Grabber> grabber = Rig::OnHand<Grabber>(side);
    _held = grabber ? grabber->Grabbed() : nullptr;
    _drag += glm::length(input.MouseDelta());
    _pressSeconds += Time::UnscaledDelta();
    ++_pressFrames;
    if (input.WasPressed(MouseButton::Right)) _pressSeconds = 0, _pressFrames = 0;
    // What another hand took, or what went, is no longer kept.
    if (_keeps && !_held && _state != State::Carrying) _keeps = false;
    _pick(cursor);
    _grips = _keeps;
    _triggers = false;
    _choose(input, cursor);
    // In the frame in which the hand closes on what it reached for, it is still where that is.
    const bool reaches = _state == State::Taking;
    if (reaches) _follow(cursor);
    _advance(input);

    bool carries = (_state == State::Carrying || (_state == State::Looking && _keeps)) && !reaches;
    Pose world = carries ? _carry(cursor, playArea, input) : _aim(cursor, *rig.head, input.Wheel(), reaches);
    if (std::exchange(_takesHold, false) && _taken && grabber) grabber->AttemptGrab(*_taken);
    if (!reaches) _taken = {};
    Pose local = playArea.WorldPose().Inverted() * world;
    if (!carries) _rotation = local.rotation;
    if (!carries) {
        _carryDistance = _shownDistance = Distance(cursor.origin, world * Controller::kFingertip);
        _settingDown = 0;
        _setDownAt.reset();
        _setDownShift = {};
    }
    _remember(cursor.origin);

    headset.PlaceController(side, local);
    headset.SetButton(side, xr::Button::Grip, _grips);
    headset.SetButton(side, xr::Button::Trigger, _triggers);
}

void CursorHand::_enter(State state) {
    _state = state;
    _awaitsCopy = false;
    _dwell = _drag = 0;
}

void CursorHand::_choose(const xr::Input& input, const Ray& cursor) {
    if (_state != State::Hovering) return;
    if (input.WasPressed(MouseButton::Left)) {
        _enter(State::Poking);
    } else if (input.WasPressed(MouseButton::Right)) {
        bool takes = !_held && _collider() && _target->distance < kMaxReach && CanBeTaken(*_collider());
        // What went through the cursor in the frames that the user saw is what the user aimed at, before anything
        // small that stands still beside the cursor.
        if (!takes && !_held) {
            if (std::optional<physics::Hit> seen = _seenUnder(cursor)) {
                _target = seen;
                takes = true;
            }
        }
        if (!_held && _target) {
            if (std::optional<physics::Hit> small = _smallBeside(cursor)) {
                _target = small;
                takes = true;
            }
        }
        _enter(takes ? State::Taking : State::Looking);
    } else {
        return;
    }
    // Whatever the last reach still touches is left first.
    _reach = 0;
    _pokesButton = false;
    if (_state == State::Taking) {
        _goal = _target->point;
        _taken = _collider()->GetNode();
        _takenAt = _taken->Position();
        _grasp = _goal - _takenAt;
        _moves = _closed = false;
    }
    _depth = _state == State::Taking ? kTakeDepth : kPokeDepth;
}

void CursorHand::_advance(const xr::Input& input) {
    bool left = input.IsHeld(MouseButton::Left), right = input.IsHeld(MouseButton::Right);
    bool reaches = _state == State::Poking || _state == State::Taking || _state == State::Carrying;
    if (_reach == 1) _dwell += Time::UnscaledDelta();
    _reach = MoveTowards(_reach, reaches, Time::UnscaledDelta() / kReachSeconds);
    bool hasDwelt = _dwell >= kDwellSeconds;

    switch (_state) {
        case State::Hovering: break;
        case State::Poking:
            // A button that hides itself once pressed leaves the board behind it under the cursor: the rest of that
            // poke pulls no trigger, which would press whatever the hand's ray points at.
            _pokesButton = _pokesButton || (_collider() && IsButton(*_collider()));
            _triggers = _reach == 1 && (_held || !_pokesButton);
            if (hasDwelt && !left) _enter(State::Hovering);
            break;
        case State::Taking:
            // What went out of reach is left.
            if (!_taken) {
                _enter(right ? State::Looking : State::Hovering);
                break;
            }
            _grips = hasDwelt;
            if (!hasDwelt) break;
            // What moves may have left the hand's touch by the time the hand closes: a frame later, if the hand
            // still holds nothing, it takes hold of it as it is.
            if (_moves && !_closed) {
                _closed = true;
                break;
            }
            _takesHold = _moves && !_held;
            _enter(State::Carrying);
            break;
        case State::Carrying:
            _triggers = left;
            if (_keeps) {
                if (!_held && hasDwelt) {
                    _keeps = false;
                    _enter(State::Hovering);
                    _reach = 0;
                } else if (input.WasPressed(MouseButton::Right)) {
                    _enter(State::Looking);
                }
                break;
            }
            _grips = right;
            // A click leaves what it took in the hand. A tool that goes by presses keeps itself. What a list or a
            // stand hands over as a copy comes into the hand a few frames after the grip closed, when the click may
            // be over: the hand holds on and waits for it.
            _awaitsCopy = !right && (_awaitsCopy || (_drag < kClickPixels &&
                                                     (_pressSeconds < kClickSeconds || _pressFrames <= kClickFrames)));
            if (_awaitsCopy && !_held && _dwell < kHandOverSeconds) {
                _grips = true;
                break;
            }
            if (_awaitsCopy && _held && _held->holdToGrab) {
                _awaitsCopy = false;
                _keeps = _grips = true;
                _carryDistance = std::min(_carryDistance, kKeptDistance);
                break;
            }
            // The hand stays put for the frame in which it opens, or it would throw the thing at the user.
            if (!right && !(_held && _held->holdToGrab)) {
                _enter(State::Hovering);
                _reach = 0;
            }
            break;
        case State::Looking:
            // A click puts down what the hand keeps; a drag only looks about, and the hand goes on carrying it.
            if (_keeps) {
                if (right) break;
                if (_drag < kClickPixels) {
                    _keeps = _grips = false;
                    _enter(State::Hovering);
                    _reach = 0;
                } else {
                    _enter(State::Carrying);
                    _dwell = kDwellSeconds;
                }
                break;
            }
            _grips = !right && _held && _drag < kClickPixels;  // puts down a tool that stays in the hand
            if (!right) _enter(State::Hovering);
            break;
    }
}

void CursorHand::_pick(const Ray& cursor) {
    std::array<physics::Hit, 16> hits;
    size_t count = physics::RaycastAll(cursor, hits, kSightDistance, kPickable);
    _target.reset();
    for (const physics::Hit& hit : std::span(hits).first(count)) {
        const Node& node = hit.collider->GetNode();
        bool isOwn = (_held && node.IsWithin(_held->GetNode())) || node.Get<PlayerPart>() ||
                     Rig::SideOf(hit.collider->GetNode()) == side;
        bool isPassed = _state == State::Carrying ? hit.collider->IsTrigger() : IsZone(*hit.collider);
        if (isOwn || isPassed) continue;
        _target = hit;
        break;
    }
    bool isButton = _target && IsButton(*_target->collider);
    auto panel =
        canvas::Raycast(cursor, _target ? _target->distance + (isButton ? -kPokeDepth : kTakeDepth) : kSightDistance);
    if (panel) _target = physics::Hit{.point = panel->point, .distance = panel->distance};
}

// What the hand reaches to take may be under way: a ball that comes through the air. The hand goes after it.
void CursorHand::_follow(const Ray& cursor) {
    if (!_taken) return;
    const Vec3 now = _taken->Position();
    _moves = Distance(now, _takenAt) > kStill;
    _takenAt = now;
    _goal = now + _grasp;
    if (Distance(cursor.origin, _goal) > kMaxReach) _taken = {};
}

void CursorHand::_remember(Vec3 eye) {
    std::ranges::rotate(_sightings, _sightings.end() - 1);
    Sightings& now = _sightings.front();
    now.things.clear();
    now.seconds = Time::UnscaledDelta();
    if (_state != State::Hovering || _held) return;
    std::array<Ref<physics::Collider>, 256> found;
    size_t count =
        physics::Overlap(physics::Sphere{eye, kMaxReach}, found, {kPickable.layers, physics::Triggers::Ignore});
    for (const Ref<physics::Collider>& collider : std::span(found).first(count))
        if (collider->AttachedBody() && CanBeTaken(*collider))
            now.things.push_back({collider, collider->GetNode().WorldPose()});
}

std::optional<physics::Hit> CursorHand::_seenUnder(const Ray& cursor) const {
    std::optional<physics::Hit> nearest;
    float age = 0;
    for (size_t back = 0; back < _sightings.size(); ++back) {
        if (back >= kSeenFrames && age > kSeenSeconds) break;
        const Sightings& frame = _sightings[back];
        age += frame.seconds;
        for (const auto& [collider, then] : frame.things) {
            if (!collider || !collider->IsActiveAndEnabled()) continue;
            const Pose now = collider->GetNode().WorldPose();
            if (Distance(now.position, then.position) < kStill) continue;  // the cursor's own ray finds what stands
            // The ray that met it where it was meets it now where the thing has taken that point.
            const Pose since = now * then.Inverted();
            std::optional<physics::Hit> hit =
                collider->Raycast({since * cursor.origin, since.rotation * cursor.direction}, kMaxReach);
            if (!hit) continue;
            // What stood before it then, and stands there still, hid it.
            if (_target && _target->distance < hit->distance) continue;
            if (!nearest || hit->distance < nearest->distance) nearest = hit;
        }
    }
    return nearest;
}

std::optional<physics::Hit> CursorHand::_smallBeside(const Ray& cursor) const {
    // What is under the cursor is passed over for what is smaller than it, and what cannot be taken for anything.
    const Ref<physics::Collider> under = _collider();
    const Ref<Interactable> big = under ? Interactable::Of(*under) : nullptr;
    const float bigSize = under && CanBeTaken(*under) ? Largest(under->WorldBounds().size) : physics::kEndless;
    // What can be taken and is not much bigger than a hand is what the user clicked on: a ball, not what lies by it.
    if (bigSize < kBigThing) return {};
    std::array<Ref<physics::Collider>, 64> found;
    size_t count = physics::Overlap(physics::Sphere{_target->point, kBesideDistance}, found, kPickable);
    std::optional<physics::Hit> best;
    float bestAngle = kBesideAngle;
    for (const Ref<physics::Collider>& collider : std::span(found).first(count)) {
        if (!collider->IsActiveAndEnabled() || !CanBeTaken(*collider) || Rig::SideOf(collider->GetNode())) continue;
        const Ref<Interactable> thing = Interactable::Of(*collider);
        if (thing == big || IsZone(*collider)) continue;
        const Bounds bounds = collider->WorldBounds();
        if (Largest(bounds.size) * kSmallerBy >= bigSize) continue;
        // The point of its box nearest the ray, by the angle at the eye.
        const float along = Dot(bounds.center - cursor.origin, cursor.direction);
        if (along <= 0) continue;
        const Vec3 near = bounds.ClosestPoint(cursor.At(along));
        const float angle = Length(ProjectOnPlane(near - cursor.origin, cursor.direction)) / along;
        if (angle >= bestAngle) continue;
        bestAngle = angle;
        best = physics::Hit{.collider = collider, .point = near, .normal = -cursor.direction, .distance = along};
    }
    return best;
}

Pose CursorHand::_aim(const Ray& cursor, const Node& head, float wheel, bool reaches) {
    if (_held) _hoverDistance = Clamp(_hoverDistance * std::pow(kZoomPerNotch, wheel), kMinDistance, kToolReach);
    float distance = _target ? _target->distance : kSightDistance;
    if (!reaches) _goal = cursor.At(distance);

    float hover = Clamp(distance - kClearance, 0, _hoverDistance);
    Vec2 aside = kAside * std::max(hover, kLeastAside);
    Vec3 rest = cursor.At(hover) + head.DirectionToWorld({side == Side::Left ? -aside.x : aside.x, aside.y, 0});
    Quat rotation = LookRotation(_goal - rest, head.Up());

    bool isInReach = reaches || (_collider() && distance <= (_held ? kToolReach : kMaxReach));
    Vec3 end = _goal + rotation * kForward * _depth;
    return WithFingertipAt(isInReach ? Lerp(rest, end, SmoothStep(0, 1, _reach)) : rest, rotation);
}

Pose CursorHand::_carry(const Ray& cursor, const Node& playArea, const xr::Input& input) {
    Ref<Control> control = _held ? _held->Get<Control>() : nullptr;
    Ref<RotaryControl> dial = control.As<RotaryControl>();
    bool isDial = dial && dial->turnsWithWrist;
    if (isDial || input.IsHeld(xr::Key::LeftShift)) {
        Vec3 axis = isDial ? playArea.DirectionToLocal(dial->GetNode().DirectionToWorld(dial->axis)) : kUp;
        _rotation = AngleAxis(input.Wheel() * kDegreesPerNotch, axis) * _rotation;
    } else if (!input.IsHeld(xr::Key::LeftControl) && !input.IsHeld(xr::Key::RightControl)) {
        _carryDistance = Clamp(_carryDistance * std::pow(kZoomPerNotch, input.Wheel()), kMinDistance, kMaxReach);
    }

    // Once it is under way, a thing glides over what is in its path, rather than through it.
    float distance = _carryDistance;
    if (_target && !control && _drag > kClickPixels) distance = std::min(distance, _target->distance - kClearance);
    // A tool that works by touching is pressed to the surface under the cursor with the left button: its tip, rather
    // than the hand, comes to lie just before it.
    // The tip is taken where the hold keeps it in the hand, not where it trails behind a hand that moved: pressed by
    // how far it trailed, it would swing through the board and back when the frames come slowly.
    const Ref<Node> hand = Rig::Hand(side);
    const float facing = _target ? Dot(cursor.direction, _target->normal) : 0;
    const bool presses = _held && hand && !control && input.IsHeld(MouseButton::Left) && facing < -0.2f;
    // What is set down comes down onto the surface along the surface's normal, as a hand lowers a box onto a table,
    // the middle of its face on that side first.
    std::optional<Vec3> tip = _held ? _held->GetHold().TipGoal() : std::nullopt;
    const bool setsDown = presses && !tip && _held->GetHold().setsDown;
    if (setsDown) tip = _deepestToward(-_target->normal);
    Vec3 lift{};
    if (presses && tip) {
        const Vec3 tipFromFingertip =
            playArea.Rotation() * _rotation * (hand->WorldPose().Inverted() * *tip - Controller::kFingertip);
        const float pressed =
            (kTouchGap - Dot(cursor.origin + tipFromFingertip - _target->point, _target->normal)) / facing;
        distance = Clamp(pressed, kMinDistance, kMaxReach);
        // Once there, it keeps to the surface as the cursor sweeps over it, rather than easing behind and off it.
        if (std::abs(_shownDistance - distance) < kSurfaceHold) _shownDistance = distance;
        if (setsDown) {
            // It lies by the middle of that face on the point under the cursor, wherever the hand holds it.
            _setDownShift = ProjectOnPlane(_target->point - (cursor.At(distance) + tipFromFingertip), _target->normal);
            lift = _target->normal * kSetDownHeight * (1 - SmoothStep(0, 1, _settingDown / kSetDownSeconds));
            _settingDown += Time::UnscaledDelta();
            _setDownAt = distance;
        }
    } else if (std::exchange(_settingDown, 0) > 0 && _setDownAt) {
        // Let go of the button, what was set down stays where it came to lie, until the mouse moves it on.
        _carryDistance = _shownDistance = distance = *std::exchange(_setDownAt, std::nullopt);
        _drag = 0;
    }
    const float easing = 1 - std::exp(-kCarryEasing * Time::UnscaledDelta());
    if (!_settingDown && _drag > kClickPixels) _setDownShift = Lerp(_setDownShift, Vec3{}, easing);
    _shownDistance = Lerp(_shownDistance, distance, easing);
    return WithFingertipAt(cursor.At(_shownDistance) + _setDownShift + lift, playArea.Rotation() * _rotation);
}

std::optional<Vec3> CursorHand::_deepestToward(Vec3 direction) const {
    std::optional<Bounds> all;
    for (const Ref<physics::Collider>& collider : _held->GetNode().GetAllInChildren<physics::Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->IsTrigger() || Interactable::Of(*collider) != _held) continue;
        if (!all) {
            all = collider->WorldBounds();
        } else {
            all->Include(collider->WorldBounds());
        }
    }
    if (!all) return std::nullopt;
    // The middle of its box's face on that side, so that it lies on what is under the cursor by its middle.
    return _held->GetHold().GoalOf(all->center + direction * Dot(glm::abs(direction), all->Extents()));
}

}  // namespace atrium::toolkit
