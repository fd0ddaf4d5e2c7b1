/*
 * Keeps the visibility of a set of objects, and the progress of their animations, the same for
 * everyone in the room. `Show` and `Hide` go through `_setAll` to `_publish`, which either sends
 * the state to all clients or applies it here; both ways end in `_updateAssetToggleState`. A
 * client that starts later asks the master, whose answer takes the same path.
 */
#include "world/room/location/AssetToggleState.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"

namespace atrium::room {

namespace calls = model::remote_call;

void AssetToggleState::OnCreate() {
    _hasPhotonView = bool(Get<relay::View>());
    if (Ref<relay::View> view = Get<relay::View>()) {
        view->Bind(calls::kAssetToggleState, this, &AssetToggleState::_updateAssetToggleState);
        view->Bind(calls::kRequestAssetToggleState, this, &AssetToggleState::_requestAssetToggleState);
    }
}

void AssetToggleState::OnStart() {
    relay::Client& client = relay::Client::Current();
    Ref<relay::View> view = Get<relay::View>();
    if (view && view->IsNetworked() && !client.IsMaster()) {
        view->Call(relay::Target::Master, calls::kRequestAssetToggleState, client.Me().ActorNumber());
    }
}

void AssetToggleState::_setAll(bool shown) {
    visible = shown;
    // Times of 0 make the animations start over.
    _publish(shown, std::vector(toggleObjects.size(), shown), std::vector(animations.size(), 0.f));
}

void AssetToggleState::_publish(bool shown, std::vector<bool> visibilities, std::vector<float> times) {
    Ref<relay::View> view = Get<relay::View>();
    if (_hasPhotonView && view && view->IsNetworked() && relay::Client::Current().InRoom()) {
        // Nothing is applied to the objects here: this client changes them when its own message
        // comes back through the server.
        view->Call(relay::Target::AllViaServer, calls::kAssetToggleState, shown, visibilities, times);
    } else {
        _updateAssetToggleState(shown, std::move(visibilities), std::move(times));
    }
}

// The requester's number is not used, because the answer goes to everybody.
void AssetToggleState::_requestAssetToggleState(int) {
    std::vector<bool> visibilities;
    for (const Ref<scene::Node>& object : toggleObjects) visibilities.push_back(object && object->IsActiveSelf());
    std::vector<float> times;
    for (const Ref<scene::Animator>& animator : animations) {
        if (animator) times.push_back(animator->NormalizedTime());
    }
    // Missing animators are skipped, so the times are packed: {A, null, B} at 0.2 and 0.7 gives
    // {0.2, 0.7, 0}. The receiver moves on in the list only for animators it has, which gives B
    // its 0.7.
    times.resize(animations.size());
    _publish(visible, std::move(visibilities), std::move(times));
}

void AssetToggleState::_updateAssetToggleState(bool shown, std::vector<bool> visibilities, std::vector<float> times) {
    visible = shown;
    // Lists of different lengths are tolerated; objects beyond the shorter one stay as they are.
    for (size_t i = 0; i < std::min(toggleObjects.size(), visibilities.size()); ++i) {
        if (toggleObjects[i]) toggleObjects[i]->SetActive(visibilities[i]);
    }
    for (size_t next = 0; const Ref<scene::Animator>& animator : animations) {
        if (animator && next < times.size()) animator->Play(animator->CurrentState(), 0, times[next++]);
    }
    // Raised last, when objects and animations are already set, and on every update, even one that
    // repeats the state.
    shown ? OnShow() : OnHide();
}

}  // namespace atrium::room
