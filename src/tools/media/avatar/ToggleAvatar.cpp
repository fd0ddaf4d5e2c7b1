#include "tools/media/avatar/ToggleAvatar.h"

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LocationLoading.h"
#include "people/avatar/Avatar.h"
#include "platform/base/App.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/XRHelper.h"

namespace atrium::media {

using model::PhotonEvents::InstantiateVrAvatarEventCode;
using relay::Client;

namespace {

/// How long a user's avatar may take to report itself ready before it is hidden all the same.
constexpr double kAvatarReadyLimit = 2, kSettleSeconds = 0.3;

Value::Array SpawnEvent(int viewId) {
    return {Client::Current().Me().ActorNumber(), viewId};
}

/// The user's own avatar comes back once a location has loaded; the others are told to show it again.
Task<> BringBack(Ref<avatar::Avatar> original) {
    const auto& loading = session::LocationLoading::Current();
    co_await Until([&] { return !original || (loading.loader && loading.LocationLoadFinished); });
    if (!original) co_return;
    original->GetNode().SetActive(true);
    const Ref<relay::View> view = relay::View::Of(*original);
    if (view && view->IsNetworked())
        Client::Current().Raise(InstantiateVrAvatarEventCode, SpawnEvent(view->Id()),
                                {.receivers = relay::Receivers::Others});
}

}  // namespace

void ToggleAvatar::OnStart() {
    _startUp();
}

void ToggleAvatar::OnEnable() {
    RoomBehaviour::OnEnable();
    // Registered again after a pause: a disabled substitute still stands in.
    if (_followsBeforeRender) App::Current().On(Phase::BeforeRender).Add(this, &ToggleAvatar::_follow);
}

void ToggleAvatar::OnDisable() {
    RoomBehaviour::OnDisable();
    App::Current().On(Phase::BeforeRender).RemoveAll(this);
}

Task<> ToggleAvatar::_startUp() {
    co_await Until([] { return bool(toolkit::Rig::Hand(xr::Side::Left)); });
    _playArea = interaction::XRHelper::getSetupBoundaries();
    if (!_playArea) _playArea = toolkit::Rig::PlayArea();
    _followsBeforeRender = true;
    App::Current().On(Phase::BeforeRender).Add(this, &ToggleAvatar::_follow);

    co_await Until([this] {
        if (_playArea) _originalAvatar = _playArea->GetInChildren<avatar::Avatar>(scene::Search::Active);
        return bool(_originalAvatar);
    });
    const double found = Time::Now();
    co_await Until([this, found] {
        return !_originalAvatar || _originalAvatar->isInitialized || Time::Now() - found >= kAvatarReadyLimit;
    });
    co_await Seconds(kSettleSeconds);
    if (!_originalAvatar) co_return;
    _originalAvatar->GetNode().SetActive(false);

    const Ref<relay::View> view = Get<relay::View>();
    if (!Client::Current().InRoom() || !view) co_return;
    view->SetId(0);
    co_await NextFrame();
    // What the allocation says does not matter: the others are told whatever id the view holds now.
    view->AllocateId();
    co_await NextFrame();
    _announce(raiseEventOptions);
}

void ToggleAvatar::OnUpdate() {
    _follow();
}

void ToggleAvatar::_follow() {
    if (_playArea) GetNode().SetWorldPose(_playArea->WorldPose());
}

void ToggleAvatar::OnPlayerEnteredRoom(relay::Player& player) {
    if (!Client::Current().InRoom() || !Get<relay::View>()) return;
    _announce({.receivers = relay::Receivers::Listed, .actors = {player.ActorNumber()}});
}

void ToggleAvatar::_announce(const relay::EventOptions& options) {
    Client::Current().Raise(InstantiateVrAvatarEventCode, SpawnEvent(Get<relay::View>()->Id()), options);
}

void ToggleAvatar::OnDestroy() {
    App::Current().On(Phase::BeforeRender).RemoveAll(this);
    _followsBeforeRender = false;
    if (_originalAvatar) BringBack(_originalAvatar).Detach();
}

}  // namespace atrium::media
