#pragma once

#include "platform/base/Event.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Animator.h"

namespace atrium::lobby {

/// What a `GenericStateHandler` asks of each matcher below it.
class IStateMatch {
public:
    virtual ~IStateMatch() = default;
    /// Whether it takes part.
    virtual bool Match() const = 0;
    /// Raised when the answer may have changed.
    virtual Event<>& OnStateUpdated() = 0;
    virtual bool IsMatching() const = 0;
};

/// Switches parts of a scene on while a condition holds, and off while it does not.
class StateHandler : public scene::Component {
public:
    Event<> onStateMatch, onStateMismatch;
    /// For code, after the events of the same name.
    Action<> onStateMatchCallback, onStateMismatchCallback;
    std::vector<Ref<scene::Node>> objectToggleList;
    std::vector<Ref<graphics::Renderer>> rendererToggleList;
    std::vector<Ref<scene::Animator>> animatorList;
    bool restartAnimationOnActivate = true;

    void Activate();
    /// Also withdraws an activation that is still to come.
    void Deactivate();
    void ListFields(Fields& fields) override;

protected:
    /// Activates in the next frame, or deactivates at once.
    void Follow(bool matches);

private:
    void _switch(bool on);
};

/// Is on while all the matchers on its node and below it match.
class GenericStateHandler : public StateHandler {
public:
    void Register(IStateMatch& matcher);
    void Unregister(IStateMatch& matcher);

private:
    void _check();

    std::vector<Ref<IStateMatch>> _stateMatcher;
};

/// Answers one question for the nearest `GenericStateHandler` above it.
class BaseState : public scene::Component, public IStateMatch {
public:
    /// Whether it takes part.
    bool match = true;

    bool Match() const override { return match; }
    Event<>& OnStateUpdated() override { return _onStateUpdated; }
    bool IsMatching() const override { return false; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match); }

protected:
    void Announce() { _onStateUpdated(); }

private:
    void OnEnable() final;
    void OnDisable() final;

    Event<> _onStateUpdated;
};

}  // namespace atrium::lobby
