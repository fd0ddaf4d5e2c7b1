/*
 * Turns the answers of matchers into parts of a scene going on and off. A matcher registers with
 * the nearest handler above it when it is enabled; that, or a change it announces, leads to
 * `_check`, whose result goes through `Follow` to `Activate` in the next frame or to `Deactivate`
 * at once.
 */
#include "app/lobby/states/StateHandler.h"

#include <algorithm>

namespace atrium::lobby {

void StateHandler::Activate() {
    onStateMatch();
    if (onStateMatchCallback) onStateMatchCallback();
    _switch(true);
}

void StateHandler::Deactivate() {
    CancelCalls("Activate");
    onStateMismatch();
    if (onStateMismatchCallback) onStateMismatchCallback();
    _switch(false);
}

void StateHandler::Follow(bool matches) {
    if (!matches) return Deactivate();
    // An activation already pending keeps its place, so several matches in one frame raise the
    // events once.
    if (!IsCallPending("Activate")) CallAfter("Activate", 0, {this, &StateHandler::Activate});
}

void StateHandler::_switch(bool on) {
    for (const auto& node : objectToggleList) {
        if (node) node->SetActive(on);
    }
    for (const auto& renderer : rendererToggleList) {
        if (renderer) renderer->SetEnabled(on);
    }
    for (const auto& animator : animatorList) {
        if (!animator) continue;
        if (on && restartAnimationOnActivate) animator->Play(animator->CurrentState(), 0);
        animator->speed = on ? 1 : 0;
    }
}

void StateHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(objectToggleList, rendererToggleList, animatorList, restartAnimationOnActivate);
}

void GenericStateHandler::Register(IStateMatch& matcher) {
    if (!std::ranges::count(_stateMatcher, Ref<IStateMatch>(&matcher))) {
        _stateMatcher.push_back(&matcher);
        matcher.OnStateUpdated().Add(this, &GenericStateHandler::_check);
    }
    // The pending check is replaced, so matchers that register together are judged once, after the
    // last of them.
    CancelCalls("check");
    CallAfter("check", 0, {this, &GenericStateHandler::_check});
}

void GenericStateHandler::Unregister(IStateMatch& matcher) {
    matcher.OnStateUpdated().RemoveAll(this);
    std::erase(_stateMatcher, &matcher);
}

void GenericStateHandler::_check() {
    // `all_of` is true of an empty list, so without this a handler that has lost its last matcher
    // would switch on.
    if (_stateMatcher.empty()) return;
    Follow(std::ranges::all_of(_stateMatcher,
                               [](const auto& each) { return !each || !each->Match() || each->IsMatching(); }));
}

void BaseState::OnEnable() {
    auto handler = GetNode().GetInParents<GenericStateHandler>();
    if (handler && match) handler->Register(*this);
}

void BaseState::OnDisable() {
    // `match` is not asked here, so a matcher whose switch was turned off after it registered is
    // taken out as well.
    if (auto handler = GetNode().GetInParents<GenericStateHandler>(scene::Search::All)) handler->Unregister(*this);
}

}  // namespace atrium::lobby
