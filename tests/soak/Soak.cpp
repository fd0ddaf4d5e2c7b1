/*
 * Runs one seeded soak, in which several simulated users share a room while faults come and go,
 * and reports what is wrong afterwards. Run goes through three stages: _busy rolls random steps
 * and faults until its time is up, _settle ends the faults and waits for the clients to agree, and
 * _revisit compares a fresh visit with the last answered save. The choices draw on one random
 * stream, so an added or reordered draw changes the rest of a seed's run. The free functions at
 * the top read the current app, so they are called through a client's Ask.
 */
#include "tests/soak/Soak.h"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/lobby/pin_pad/PinInput.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/RestoreState.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/Random.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/harness/Simulation.h"
#include "tests/soak/SoakWork.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/room/Connection.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using room_tools::PrimitiveItem;
using scene::Node;

constexpr const char* kWorkspace = "studio";
constexpr const char* kTitle = "Studio";
/// Members of the Studio's team, in the order in which a seed takes them.
const std::vector<std::string> kUsers = {"host", "user", "owner", "admin", "superadmin", "support"};
const std::vector<std::string> kShapes = {"Cube", "Sphere"};

/// How closely the copies of a shape must agree once things have settled.
constexpr float kPlaceTolerance = 0.01f, kTurnTolerance = 1, kScaleTolerance = 0.005f;
/// The relay keeps an emptied room for half a minute.
constexpr auto kRoomEnds = 40s;

// Without a fader the view counts as not clear, so a client that is still starting up is in none
// of the places tested below.
bool IsViewClear() {
    const auto fader = view::OculusSceneFader::Instance();
    return fader && fader->Visibility() == 1;
}

bool IsInside() {
    // Being in the relay's room is not enough to act: the location must be loaded and the view
    // faded in too. InRoom comes first because the lines after it look into the current room.
    const relay::Client& link = relay::Client::Current();
    return link.InRoom() && link.CurrentRoom()->IsOpen() && link.IsDispatching() &&
           session::LocationLoading::Current().LocationLoadFinished && IsViewClear();
}

/// Where a user can press a workspace's tile.
bool IsInListing() {
    return scene::FindFirst<room_tools::WorkspaceTile>() && IsViewClear() && !relay::Client::Current().InRoom();
}

/// Where a user types their PIN.
bool IsAtThePad() {
    const Ref<lobby::PinInput> pad = scene::FindFirst<lobby::PinInput>();
    return pad && pad->isVisible && IsViewClear() && !session::LoginState::Current().IsJoinProtected;
}

/// What a client shows, for a report: the scenes and the texts in view.
std::string WhatIsShown() {
    std::vector<std::string> texts;
    for (const Ref<graphics::TextRenderer>& label : scene::FindAll<graphics::TextRenderer>()) {
        // At most 12 texts of 60 bytes each, to keep a report readable. Disabled and empty labels
        // do not use up the twelve.
        if (label->IsEnabled() && !label->text.empty() && texts.size() < 12) texts.push_back(label->text.substr(0, 60));
    }
    const relay::Client& link = relay::Client::Current();
    const auto fader = view::OculusSceneFader::Instance();
    return fmt::format("in {} ({}{}{}, location {}, view {}) showing \"{}\"", scene::ActiveScene().Name(),
                       EnumName(link.State()), link.InRoom() && !link.CurrentRoom()->IsOpen() ? ", closed" : "",
                       link.IsDispatching() ? "" : ", not dispatching",
                       session::LocationLoading::Current().LocationLoadFinished ? "loaded" : "loading",
                       fader ? fader->Visibility() : -1, fmt::join(texts, "\", \""));
}

struct Shape {
    Vec3 position;
    Quat rotation;
    float scale = 1;
};

std::string Describe(const Shape& shape) {
    return fmt::format("({:.3f}, {:.3f}, {:.3f}) x{:.3f}", shape.position.x, shape.position.y, shape.position.z,
                       shape.scale);
}

/// The shapes that a client has, by their view's id.
std::map<int, Shape> ShapesOf() {
    std::map<int, Shape> shapes;
    for (const Ref<PrimitiveItem>& item : scene::FindAll<PrimitiveItem>()) {
        const Node& node = item->GetNode();
        const Ref<relay::View> view = item->Get<relay::View>();
        // A shape without a view gets a negative key made from the map's size, so it neither hides
        // another nor drops out of the count: as the first entry it becomes -1, after three others
        // -4. The scale is read from x alone.
        shapes[view ? view->Id() : -int(shapes.size()) - 1] = {node.Position(), node.Rotation(), node.LossyScale().x};
    }
    return shapes;
}

// All three must hold. With the rest equal, copies 0.008 apart agree and copies 0.012 apart do
// not.
bool Agree(const Shape& a, const Shape& b) {
    return Distance(a.position, b.position) <= kPlaceTolerance && Angle(a.rotation, b.rotation) <= kTurnTolerance &&
           std::abs(a.scale - b.scale) <= kScaleTolerance;
}

/// The shapes of a saved room.
std::vector<Shape> SavedShapes(const Value& saved) {
    std::vector<Shape> shapes;
    // Anything but an array counts as a room with no shapes.
    if (!saved.Is(Value::Kind::Array)) return shapes;
    for (const Value& entry : saved.AsArray()) {
        // The same list holds what other tools saved, so those entries are passed over.
        if (entry["tool"] != Value(PrimitiveItem::kTemplate)) continue;
        const Value &position = entry["position"], &rotation = entry["rotation"], &config = entry["config"];
        // The save keeps a rotation's w last while Quat takes it first, hence element 3 in front.
        // A config with fewer than two elements has no scale, which then counts as 1.
        shapes.push_back(
            {{position.At(0).ToFloat(), position.At(1).ToFloat(), position.At(2).ToFloat()},
             {rotation.At(3).ToFloat(), rotation.At(0).ToFloat(), rotation.At(1).ToFloat(), rotation.At(2).ToFloat()},
             config.Size() > 1 ? config.At(1).ToFloat() : 1});
    }
    return shapes;
}

/// Under faults the apps log the throws that they catch and answer; the soak judges those itself. Work is counted,
/// so that a seed takes the same steps however busy the machine is.
ClientOptions Options() {
    return {.countedWork = true, .expectedExceptions = {""}};
}

// One user across any number of launches. A negative time means that nothing is pending. The
// client belongs to the simulation, and holding tests as null once its node is gone, so it must be
// tested before use.
struct Member {
    std::string id;
    /// Its latest launch; null before the first.
    Client* client = nullptr;
    /// Until then, in simulated seconds.
    double frozenUntil = -1, slowUntil = -1;
    /// What the left hand keeps hold of between steps.
    Ref<Node> holding;
    /// When it last started the app or pressed the tile, on its way in.
    double approachedAt = -1;
    /// A user waits a little to see what a press did before pressing again.
    double patientUntil = -1;

    bool IsRunning() const { return client && client->IsRunning(); }
    // The qualified name picks the free function; a bare IsInside would find this method. A client
    // that is null or has stopped is not asked at all.
    bool IsInside() const { return IsRunning() && client->Ask(test::IsInside); }
};

class Soaker {
public:
    // The steps draw from a generator of their own, started from a value derived from the seed,
    // while the simulation gets the seed itself.
    Soaker(uint64_t seed, const SoakOptions& options)
        : _sim(seed), _random(Random(seed ^ 0x50A4).Next()), _options(options) {
        _outcome.seed = seed;
        // The upper bound is exclusive, so there are 3 to 6 members, and kUsers must have at least
        // six names. The first member is the same for every seed.
        const int count = _random.Range(3, 7);
        for (int i = 0; i < count; ++i) _members.push_back({kUsers[size_t(i)]});
    }

    SoakOutcome Run() {
        try {
            _busy();
            _settle();
            _revisit();
        } catch (const std::exception& error) {
            // Whatever escapes the stages becomes a fault, so the caller still gets the steps and
            // logs gathered up to then.
            _fault(fmt::format("the soak itself stopped: {}", error.what()));
        }
        _outcome.simulatedSeconds = _now();
        for (const Client* client : _sim.Clients()) {
            for (const LogEntry& entry : client->log.entries) {
                // What the app catches and answers on its own path is logged with no place; a throw out of a
                // component's hook or a timed call says where it broke off.
                if (entry.kind == LogKind::Exception && !entry.trace.empty())
                    _fault(fmt::format("{} logged an exception: {}", client->Profile(), entry.text.substr(0, 300)));
            }
            // Logged errors are tallied by their first 160 characters and do not count as faults
            // by themselves.
            for (const std::string& error : client->log.Errors()) ++_outcome.errors[error.substr(0, 160)];
        }
        return std::move(_outcome);
    }

private:
    double _now() const { return _sim.clock->Seconds(); }

    void _note(std::string step) {
        step = fmt::format("{:7.2f} {}", _now(), step);
        if (_options.verbose) fmt::print("  {}\n", step);
        _outcome.steps.push_back(std::move(step));
    }

    void _fault(std::string fault) {
        // A fault goes into the steps as well, so that it can be read at its time among what led
        // up to it.
        _note("FAULT " + fault);
        _outcome.faults.push_back(std::move(fault));
    }

    template <class T>
    T& _pick(std::vector<T*>& from) {
        // The list must not be empty. The reference stays good because _members does not grow
        // after the constructor.
        return *from[size_t(_random.Range(0, int(from.size())))];
    }

    /// Faults find the master half of the time.
    Member& _masterOrAnyOf(std::vector<Member*>& active) {
        // The other half may hit the master too: with four active members, one of them master, the
        // master is picked in 0.5 + 0.5 / 4 = 62.5% of cases. When nobody claims to be master, the
        // choice is open to all.
        if (_random.Unit() < 0.5f) {
            for (Member* member : active) {
                if (member->client->Ask([] { return relay::Client::Current().IsMaster(); })) return *member;
            }
        }
        return _pick(active);
    }

    /// Those in the room who can act now.
    std::vector<Member*> _active() {
        std::vector<Member*> found;
        for (Member& member : _members) {
            // Frozen members are sorted out first, before their client is asked anything. Those on
            // a slow network still count as able to act.
            if (member.frozenUntil < 0 && member.IsInside()) found.push_back(&member);
        }
        return found;
    }

    // What goes wrong for a while. Faults end on the frame that they are due, whatever the users are doing.

    void _endDueFaults(bool all = false) {
        // _busy hangs this on the simulation's frames, so a fault can end in the middle of a
        // user's step. With all set, pending faults end at once, whatever their time.
        const double now = _now();
        for (Member& member : _members) {
            if (member.frozenUntil >= 0 && (all || now >= member.frozenUntil)) {
                member.frozenUntil = -1;
                if (member.client) member.client->frozen = false;
            }
            if (member.slowUntil >= 0 && (all || now >= member.slowUntil)) {
                member.slowUntil = -1;
                if (member.client) {
                    Device& device = *member.client->device;
                    // The delay returns to the value of a newly made Device, not to zero.
                    device.delay = Device().delay;
                    device.jitter = device.loss = 0;
                    // A client that has stopped in the meantime stays cut off; ending its slowdown
                    // must not connect it again.
                    device.cutOff = !member.client->IsRunning();
                }
            }
        }
        if (_backendUntil >= 0 && (all || now >= _backendUntil)) {
            _backendUntil = -1;
            // Both kinds of back end failure are undone, since _backendUntil does not tell which
            // one was running.
            _sim.network.SetDown(Simulation::kBackendHost, false);
            _sim.intercept = {};
        }
    }

    void _freeze(Member& member) {
        // Callers pick from the active members, so the client is there and not frozen yet.
        const float seconds = _random.Range(1.f, 20.f);
        _note(fmt::format("{} freezes for {:.1f} s", member.id, seconds));
        member.frozenUntil = _now() + seconds;
        member.client->frozen = true;
    }

    void _slowDown(Member& member) {
        Device& device = *member.client->device;
        const float seconds = _random.Range(3.f, 40.f);
        device.delay = _random.Range(0.01f, 0.4f);
        device.jitter = _random.Range(0.f, 0.1f);
        device.loss = _random.Range(0.f, 0.3f);
        device.cutOff = _random.Unit() < 0.15f;
        _note(fmt::format("{}'s network for {:.1f} s: delay {:.3f}, jitter {:.3f}, loss {:.2f}{}", member.id, seconds,
                          device.delay, device.jitter, device.loss, device.cutOff ? ", cut off" : ""));
        // A member who is slow already gets the new values and the new end in place of the old
        // ones.
        member.slowUntil = _now() + seconds;
    }

    void _failBackend() {
        const float seconds = _random.Range(3.f, 45.f);
        _backendUntil = _now() + seconds;
        if (_random.Unit() < 0.5f) {
            _note(fmt::format("the back end is unreachable for {:.1f} s", seconds));
            _sim.network.SetDown(Simulation::kBackendHost, true);
        } else {
            const int status = _random.Unit() < 0.5f ? 500 : 503;
            _note(fmt::format("the back end answers {} for {:.1f} s", status, seconds));
            // The status is captured by value, because the handler stays in use long after this
            // call has returned.
            _sim.intercept = [status](const net::Request&) -> std::optional<net::Response> {
                return net::Response{status, R"({"statusCode": 500, "error": {"description": "Down for now"}})"};
            };
        }
    }

    void _kill(Member& member) {
        _note(member.id + " is killed" + (member.holding ? " while holding " + member.holding->name : ""));
        // The hold is dropped before the app ends, since the node is part of that app. With its
        // times cleared the member counts as outside, and a later _approach starts the app again.
        member.holding = {};
        member.client->Kill();
        member.frozenUntil = member.slowUntil = -1;
    }

    // What users do, each through their own hands.

    /// One step on the way in, that does not wait: users come in side by side.
    void _approach(Member& member) {
        // Within the eight seconds after an action the member just lets half a second pass, which
        // moves everybody else along too.
        if (_now() < member.patientUntil) return _sim.Run(0.5s);
        member.patientUntil = _now() + 8;
        Client* user = member.IsRunning() ? member.client : nullptr;
        // A way in that leads nowhere is given up after 120 s. Started at 100 s, a member still
        // outside after 220 s starts the app again; pressing the tile restarts that count, typing
        // the PIN does not.
        if (!user || _now() > member.approachedAt + 120) {
            _note(member.id + (member.client ? " starts the app again" : " starts the app"));
            member.frozenUntil = member.slowUntil = -1;
            member.holding = {};
            member.client = &_sim.Launch(member.id, Options());
            member.approachedAt = _now();
        } else if (user->Ask(IsAtThePad)) {
            _note(member.id + " types the PIN");
            user->Type(_sim.PinOf(member.id));
        } else if (user->Ask(IsInListing)) {
            _note(member.id + " presses the Studio's tile");
            user->PokeTile(kTitle);
            member.approachedAt = _now();
        } else {
            _sim.Run(0.5s);
        }
    }

    // Unlike _approach, this sees the whole way in through and throws when it fails. A member at
    // the pad types the PIN first and is then in the listing, where the tile is pressed in 60% of
    // cases; otherwise the app is started again.
    void _join(Member& member) {
        if (member.IsRunning() && member.client->Ask(IsAtThePad)) {
            _note(member.id + " types the PIN again");
            member.client->Type(_sim.PinOf(member.id));
            if (!_sim.RunUntil([&] { return member.client->Ask(IsInListing); }))
                throw std::runtime_error(member.id + " typed the PIN in vain");
        }
        if (member.IsRunning() && member.client->Ask(IsInListing) && _random.Unit() < 0.6f) {
            _note(member.id + " presses the Studio's tile");
            member.client->PokeTile(kTitle);
            _sim.AwaitRoom(*member.client);
        } else {
            _note(member.id + (member.client ? " starts the app again and joins" : " starts the app and joins"));
            member.frozenUntil = member.slowUntil = -1;
            try {
                // When Enter throws, the assignment does not happen, and the member would keep its
                // earlier client or none. The handler therefore takes the newest client before it
                // passes the exception on.
                member.client = &_sim.Enter(member.id, kTitle, Options());
            } catch (const std::exception&) {
                // It runs on where it got stuck.
                member.client = _sim.Clients().back();
                throw;
            }
        }
    }

    void _leave(Member& member) {
        _note(member.id + " leaves by the watch");
        Client& user = *member.client;
        // The left hand wears the watch, so it must be empty before it is raised.
        if (member.holding) {
            member.holding = {};
            user.Release(Side::Left);
        }
        const Pose head = user.At("Head").WorldPose();
        // Holds the hand 0.4 ahead of the eyes and slightly below them, pointing to the right with
        // its upper side towards the face, where the right hand can reach the watch.
        user.MoveHand(head * Pose{{0.03f, -0.05f, 0.4f}, LookRotation(kRight, -kForward)}, Side::Left);
        user.Wait(0.4f);
        // Each button opens what the next one is on, so the order matters, and so does the pause
        // between them.
        for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
            user.Poke(button);
            user.Wait(0.6f);
        }
        user.RestHand(Side::Left);
        // Just a note: a fault may be holding the user up, and _settle judges later who is stuck.
        if (!_sim.RunUntil([&] { return user.Ask(IsInListing); }, 20s))
            _note(member.id + " is not back in the listing");
    }

    void _spawn(Member& member) {
        Client& user = *member.client;
        const std::string& name = kShapes[size_t(_random.Range(0, int(kShapes.size())))];
        _note(fmt::format("{} takes a {}", member.id, name));
        Node& element = user.At("Primitives/Container/" + name);
        user.StandBefore(element);
        user.MoveFingertipTo(element.Position());
        user.Press(Button::Grip);
        user.Wait(0.4f);
        // Pulls the shape away from its place on the shelf before letting go.
        user.MoveHandBy(_offset(0.5f));
        user.Release();
        user.RestHand();
    }

    Vec3 _offset(float reach) {
        // The braces evaluate their elements from left to right, so the three draws keep their
        // order; as arguments of a plain function call they would not have to. Height is not
        // negative: a reach of 0.5 gives y from 0 to 0.5.
        return {_random.Range(-reach, reach), _random.Range(0.f, reach), _random.Range(-reach, reach)};
    }

    /// A shape that the user sees, if there is one.
    Ref<Node> _someShape(Client& user) {
        std::vector<Ref<PrimitiveItem>> items = user.FindAll<PrimitiveItem>();
        // With no shapes, nothing is drawn from the random stream and the caller skips its step.
        if (items.empty()) return {};
        return items[size_t(_random.Range(0, int(items.size())))]->GetNode();
    }

    void _move(Member& member) {
        Client& user = *member.client;
        const Ref<Node> shape = _someShape(user);
        if (!shape) return;
        // Drawn once for the whole step: below 0.15 a throw, below 0.3 scaling with both hands,
        // and a plain move in the other 70%.
        const float way = _random.Unit();
        _note(fmt::format("{} grabs {}{}", member.id, shape->name,
                          way < 0.15f  ? " and throws it"
                          : way < 0.3f ? " and scales it with both hands"
                                       : ""));
        user.StandBefore(*shape, 0.4f);
        // Others may have binned the shape while the user walked up to it, so it is tested again.
        // A failed grab still leaves the grip squeezed, hence the release.
        if (!shape || !user.Grab(*shape)) return user.Release();
        user.MoveHandBy(_offset(0.4f), Side::Right, _random.Range(0.1f, 1.f));
        if (way < 0.15f) {
            // Taking off kUp lets throws go down as well: the vertical speed runs from -1 to 2.
            user.Throw(_offset(3) - kUp);
            user.Wait(2);
        } else if (way < 0.3f && shape && !member.holding) {
            user.MoveHandTo(shape->Position() - kRight * 0.07f, Side::Left);
            user.Press(Button::Grip, Side::Left);
            user.MoveHandBy(kRight * _random.Range(-0.15f, 0.3f), Side::Left);
            user.LetGo(Button::Grip, Side::Left);
            user.RestHand(Side::Left);
        }
        user.Release();
        user.RestHand();
    }

    /// Takes a shape in the left hand, and keeps it there while others may take it away.
    void _hold(Member& member) {
        Client& user = *member.client;
        const Ref<Node> shape = _someShape(user);
        if (!shape) return;
        _note(fmt::format("{} takes hold of {}", member.id, shape->name));
        user.StandBefore(*shape, 0.4f);
        if (!shape) return;
        if (user.Grab(*shape, Side::Left)) {
            // Remembered only after a successful grab. Later steps use this to keep the left hand
            // free for the hold, or to release it first.
            member.holding = shape;
            user.MoveHandBy(_offset(0.3f), Side::Left);
        } else {
            user.Release(Side::Left);
        }
    }

    void _letGo(Member& member) {
        _note(fmt::format("{} lets go of {}", member.id, member.holding ? member.holding->name : "what was taken"));
        member.holding = {};
        member.client->Release(Side::Left);
        member.client->RestHand(Side::Left);
    }

    void _delete(Member& member) {
        Client& user = *member.client;
        const Ref<Node> shape = _someShape(user);
        if (!shape) return;
        _note(fmt::format("{} bins {}", member.id, shape->name));
        user.StandBefore(*shape, 0.4f);
        // The shape may have gone during the walk, so it is tested once more. Carry lets go with
        // its origin at the bin's opening.
        if (shape) user.Carry(*shape, user.At("Opening").Position());
        user.Wait(0.5f);
    }

    void _save(Member& member) {
        const bool isMaster = member.client->Ask([] { return relay::Client::Current().IsMaster(); });
        // Only the master saves; for anybody else the step ends here, without a note.
        if (!isMaster) return;
        _note(member.id + " saves the room");
        // SessionStore::Instance is looked up in the current app, so this member's app must be
        // made current first.
        member.client->Use();
        if (const Ref<tooling::SessionStore> store = tooling::SessionStore::Instance()) store->SaveSessionData(true);
        _sim.Run(0.3s);
    }

    /// Draws, writes, works the wall screen or the meeting timer, or snaps something.
    void _work(Member& member) {
        Client& user = *member.client;
        // The right hand does the work: what the left holds stays there.
        const soak::Say say = [this](const std::string& step) { _note(step); };
        // The upper bound is exclusive, so the draw is 0 to 4 and the default case stands for 4.
        switch (_random.Range(0, 5)) {
            case 0: return soak::Draw(user, _random, say);
            case 1: return soak::Write(user, _random, say);
            case 2: return soak::WorkTheScreen(user, _random, say);
            case 3: return soak::WorkTheTimer(user, _random, say);
            default: return soak::Snap(user, _random, say);
        }
    }

    /// Runs one thing that may fail, as a user's step may when the world moves under it.
    void _try(Member* member, const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            // A step that throws is noted and not counted as a fault, since a fault in progress
            // can make any of them fail.
            _note(fmt::format("  (gave up: {})", error.what()));
            if (_options.verbose && member && member->client) {
                const auto& entries = member->client->log.entries;
                // Prints the last 40 entries: with 55 it starts at 15. The comparison comes first
                // because the size is unsigned and the subtraction would wrap round on a short
                // log.
                for (size_t i = entries.size() > 40 ? entries.size() - 40 : 0; i < entries.size(); ++i)
                    fmt::print("      | {}\n", entries[i].text.substr(0, 200));
            }
            // A client that has stopped or is frozen cannot move its hands. For the others, tools
            // are put down and both grips opened, so that a half-done gesture does not spoil the
            // next step.
            if (!member || !member->IsRunning() || member->frozenUntil >= 0) return;
            try {
                soak::PutDown(*member->client);
                for (Side side : {Side::Right, Side::Left}) {
                    member->client->LetGo(Button::Grip, side);
                    member->client->RestHand(side);
                }
                member->holding = {};
            } catch (const std::exception&) {
            }
        }
    }

    void _busy() {
        _sim.onFrame = [this] { _endDueFaults(); };
        // The first member goes in alone and all the way, so that there is normally a room for the
        // others to come into.
        _try(&_members[0], [&] { _join(_members[0]); });
        const double end = _now() + _options.busySeconds;
        while (_now() < end) {
            // Worked out anew on each round, since a step or a fault may have put anyone in or
            // out.
            std::vector<Member*> active = _active();
            std::vector<Member*> outside;
            for (Member& member : _members) {
                if (member.frozenUntil < 0 && !member.IsInside()) outside.push_back(&member);
            }
            // The draw is skipped when work is switched off or nobody is active, so the same seed
            // takes different steps with and without work.
            if (_options.work && !active.empty() && _random.Unit() < 0.35f) {
                Member& member = _pick(active);
                _try(&member, [&] { _work(member); });
                continue;
            }
            const float roll = _random.Unit() * 100;
            // The bounds are running totals in percent: a move takes 32 to 58, so 26%. With nobody
            // outside, a roll below 15 falls through to leaving, which then covers 18% instead of
            // 3%.
            if (active.empty() || (roll < 15 && !outside.empty())) {
                if (outside.empty()) {
                    // Nobody active and nobody outside means that all are frozen, so time must
                    // pass for one of them to thaw.
                    _sim.Run(1s);
                } else {
                    Member& member = _pick(outside);
                    _try(&member, [&] { _approach(member); });
                }
            } else if (roll < 18) {
                Member& member = _pick(active);
                _try(&member, [&] { _leave(member); });
            } else if (roll < 32) {
                Member& member = _pick(active);
                _try(&member, [&] { _spawn(member); });
            } else if (roll < 58) {
                Member& member = _pick(active);
                _try(&member, [&] { _move(member); });
            } else if (roll < 61) {
                Member& member = _pick(active);
                // A member whose held shape has vanished counts as empty-handed and takes hold of
                // another.
                _try(&member, [&] { member.holding ? _letGo(member) : _hold(member); });
            } else if (roll < 66) {
                Member& member = _pick(active);
                _try(&member, [&] { _delete(member); });
            } else if (roll < 71) {
                Member& member = _pick(active);
                _try(&member, [&] { _save(member); });
            } else if (roll < 75) {
                _freeze(_masterOrAnyOf(active));
            } else if (roll < 81) {
                _slowDown(_pick(active));
            } else if (roll < 84) {
                // One failure of the back end at a time; a roll that comes during one does
                // nothing.
                if (_backendUntil < 0) _failBackend();
            } else if (roll < 86) {
                _kill(_masterOrAnyOf(active));
            } else {
                _sim.Run(Duration(_random.Range(0.2f, 3.f)));
            }
        }
    }

    // Once the faults end.

    void _settle() {
        // All faults end here, so the frame hook has nothing left to do and is taken off.
        _endDueFaults(true);
        _sim.onFrame = {};
        _note("the faults end");
        for (Member& member : _members) {
            // Members whose app is not running stay out; they are not started again for the
            // checks.
            if (!member.IsRunning()) continue;
            _try(&member, [&] {
                soak::PutDown(*member.client);
                member.client->Release();
                member.client->Release(Side::Left);
                member.holding = {};
            });
        }
        // Gives the clients time to react to the end of the faults before anyone's place is
        // judged.
        _sim.Run(5s);
        // A user whom the faults sent out comes back in, as they would.
        for (Member& member : _members) {
            if (!member.IsRunning() || member.IsInside()) continue;
            const auto isSomewhere = [&] {
                return member.IsInside() || member.client->Ask([] { return IsInListing() || IsAtThePad(); });
            };
            // A member still on the way counts as stuck only after a minute in none of the three
            // places. It is then killed, so that the later stages pass it over.
            if (!_sim.RunUntil(isSomewhere, 60s)) {
                _fault(fmt::format("{} is stuck outside the room, the listing and the pad, {}", member.id,
                                   member.client->Ask(WhatIsShown)));
                member.client->Kill();
                continue;
            }
            // The wait above may have ended with the member back in the room by itself.
            if (member.IsInside()) continue;
            try {
                _join(member);
            } catch (const std::exception& error) {
                // With the faults over there is no excuse, so a failed return is a fault here,
                // where _try would merely note it.
                _fault(fmt::format("{} cannot come back in once the faults are over: {}", member.id, error.what()));
            }
        }
        // Everybody turns to the wall screen, whose picture runs only where it is seen.
        for (Member& member : _members) {
            if (!member.IsInside()) continue;
            _try(&member, [&] {
                if (!soak::WatchUntilSeen(*member.client))
                    _note(member.id + " finds no spot that shows the wall screen");
            });
        }
        // The check is repeated while the simulation runs, as changes still need time to reach
        // everyone. After a minute it runs once more, and what it finds then is reported.
        if (_sim.RunUntil([&] { return _check().empty(); }, 60s)) {
            for (Member& member : _members) {
                if (member.IsInside()) {
                    _note("settled with " + soak::Summary(soak::WorkOf(*member.client)));
                    break;
                }
            }
            return;
        }
        for (std::string& fault : _check()) _fault(std::move(fault));
    }

    /// What is wrong with the room as those inside see it.
    std::vector<std::string> _check() {
        std::vector<std::string> wrong;
        std::vector<Member*> inside;
        for (Member& member : _members) {
            if (member.IsInside()) inside.push_back(&member);
        }
        // With nobody inside there is nothing to compare, and the list stays empty.
        if (inside.empty()) return wrong;

        std::vector<std::string> masters;
        // Maps each actor taken for master to those who say so. One key means that they agree; two
        // keys mean that the room is split.
        std::map<int, std::vector<std::string>> masterSeen;
        for (Member* member : inside) {
            member->client->Use();
            const relay::Client& link = relay::Client::Current();
            if (link.IsMaster()) masters.push_back(member->id);
            masterSeen[link.CurrentRoom()->MasterActor()].push_back(member->id);
            // Also catches a player who has gone but is still counted: with three inside, a client
            // that counts four is reported.
            if (const int count = room::Connection::ActivePlayerCount(); count != int(inside.size()))
                wrong.push_back(fmt::format("{} counts {} in the room, not {}", member->id, count, inside.size()));
        }
        if (masters.size() != 1)
            wrong.push_back(fmt::format("{} masters: {}", masters.size(), fmt::join(masters, ", ")));
        if (masterSeen.size() != 1) wrong.push_back("they disagree on who is master");

        // The first one inside is the reference, and each of the others is compared with it
        // instead of with one another.
        const soak::Work work = soak::WorkOf(*inside[0]->client);
        for (Member* member : inside) {
            const soak::Work theirs = member == inside[0] ? work : soak::WorkOf(*member->client);
            if (!theirs.screen.busy.empty())
                wrong.push_back(fmt::format("{}'s wall screen is still {}", member->id, theirs.screen.busy));
            if (member == inside[0]) continue;
            for (std::string& difference : soak::Differences(inside[0]->id, work, member->id, theirs))
                wrong.push_back(std::move(difference));
        }

        const std::map<int, Shape> reference = inside[0]->client->Ask(ShapesOf);
        for (Member* member : inside) {
            const std::map<int, Shape> shapes = member->client->Ask(ShapesOf);
            for (const auto& [id, shape] : shapes) {
                const auto found = reference.find(id);
                if (found == reference.end())
                    wrong.push_back(fmt::format("{} has shape {} that {} lacks", member->id, id, inside[0]->id));
                else if (!Agree(shape, found->second))
                    wrong.push_back(fmt::format("shape {} is at {} for {} and at {} for {}", id, Describe(shape),
                                                member->id, Describe(found->second), inside[0]->id));
            }
            // The loop above finds extra and differing shapes; this one finds those that the
            // member is missing.
            for (const auto& [id, shape] : reference) {
                if (!shapes.contains(id))
                    wrong.push_back(fmt::format("{} lacks shape {} that {} has", member->id, id, inside[0]->id));
            }
            member->client->Use();
            for (const Ref<PrimitiveItem>& item : scene::FindAll<PrimitiveItem>()) {
                const auto interactable = item->Get<toolkit::Interactable>();
                const auto grabbable = item->Get<interaction::BaseGrabbableObject>();
                // All hands have let go by now, so nothing may be held. The hand's own state and
                // the object's mark are both tested, because one can outlast the other.
                const bool inHand = interactable && interactable->IsGrabbed();
                if (inHand || (grabbable && grabbable->isGrabbed)) {
                    const Ref<relay::View> view = item->Get<relay::View>();
                    wrong.push_back(fmt::format("{} is held for {} ({}; its view is {}'s)", item->GetNode().name,
                                                member->id, inHand ? "in a hand" : "marked as grabbed",
                                                view ? view->OwnerActor() : -1));
                }
            }
        }
        return wrong;
    }

    /// Everyone leaves; once the relay has let the room go, a visitor must find the last answered save.
    void _revisit() {
        // Those inside leave through the app first, and then whatever still runs is killed, so
        // that nobody keeps the room alive.
        for (Member& member : _members) {
            if (member.IsInside()) _try(&member, [&] { _leave(member); });
        }
        for (Member& member : _members) {
            if (member.IsRunning()) member.client->Kill();
        }
        // Forty seconds outlast the half minute that the relay keeps an empty room. A visitor who
        // came sooner would find the old room and not the saved one.
        _sim.Run(kRoomEnds);
        const Value savedTools = _sim.LastSave(kWorkspace, "tools");
        const std::vector<Shape> saved = SavedShapes(savedTools);
        const std::vector<int> savedLines = soak::SavedLineIds(_sim.LastSave(kWorkspace, "lines"));
        const std::vector<std::string> savedNotes = soak::SavedNoteTexts(savedTools);
        _note(fmt::format("the last answered save holds {} shapes, {} lines and {} notes", saved.size(),
                          savedLines.size(), savedNotes.size()));

        Member& visitor = _members[0];
        try {
            // The visitor's app has been killed, so this starts it again. If that fails there is
            // nothing to compare, and the stage ends with the one fault.
            _join(visitor);
        } catch (const std::exception& error) {
            return _fault(fmt::format("{} cannot visit the room afresh: {}", visitor.id, error.what()));
        }
        visitor.client->Use();
        // The result is not looked at: if the restoring does not finish in time, the comparisons
        // below show what is missing.
        _sim.RunUntil([] { return session::RestoreState::Current().isSpawningFinished; }, 30s);
        _sim.Run(1s);
        std::vector<Shape> found;
        // The ids are dropped, and shapes are matched by position, rotation and scale alone.
        for (const auto& [id, shape] : visitor.client->Ask(ShapesOf)) found.push_back(shape);
        if (found.size() != saved.size()) {
            _fault(fmt::format("a new visit finds {} shapes where the last save holds {}", found.size(), saved.size()));
        }
        for (const Shape& shape : saved) {
            const auto match = std::ranges::find_if(found, [&](const Shape& seen) { return Agree(seen, shape); });
            if (match == found.end()) {
                _fault("a new visit lacks the saved shape at " + Describe(shape));
            } else {
                // Each shape found can stand for one saved shape only. Two saved cubes in the same
                // spot therefore need two in the room, not one that matches twice.
                found.erase(match);
            }
        }
        // Lines come back a few a frame.
        _sim.RunUntil([&] { return int(soak::WorkOf(*visitor.client).lines.size()) >= int(savedLines.size()); }, 20s);
        const soak::Work work = soak::WorkOf(*visitor.client);
        std::vector<int> lines;
        for (const auto& [id, line] : work.lines) lines.push_back(id);
        // Compared as sequences, so the same ids in another order count as a difference.
        if (lines != savedLines) {
            _fault(fmt::format("a new visit finds the lines {} where the last save holds {}", fmt::join(lines, ", "),
                               fmt::join(savedLines, ", ")));
        }
        std::vector<std::string> notes;
        for (const auto& [id, note] : work.notes) notes.push_back(note.kept);
        // The notes are visited by id, so their texts are sorted to give an order that does not
        // depend on the ids. The saved texts must come sorted as well.
        std::ranges::sort(notes);
        if (notes != savedNotes) {
            _fault(fmt::format("a new visit finds the notes \"{}\" where the last save holds \"{}\"",
                               fmt::join(notes, "\", \""), fmt::join(savedNotes, "\", \"")));
        }
        if (!visitor.client->Ask([] { return relay::Client::Current().IsMaster(); }))
            _fault("the one visitor is not the master");
    }

    // Declared first and so destroyed last: the members point to its clients and may still hold
    // nodes of their apps.
    Simulation _sim;
    Random _random;
    SoakOptions _options;
    SoakOutcome _outcome;
    std::vector<Member> _members;
    // When the present failure of the back end ends, in simulated seconds; negative while there is
    // none.
    double _backendUntil = -1;
};

}  // namespace

SoakOutcome Soak(uint64_t seed, const SoakOptions& options) {
    // Each call needs a new Soaker, since Run moves the outcome out and leaves the members where
    // they ended.
    return Soaker(seed, options).Run();
}

}  // namespace atrium::test
