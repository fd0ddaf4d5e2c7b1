/*
 * Keeps the name on an avatar's tag current, for the local user and for others. The local avatar
 * takes its name from the session and sends it with SendName; on other clients the bound call ends
 * in _updatePlayerName, which checks the sender before it changes the tag. An avatar may have no
 * tag panel, so the paths that reach one test for it first.
 */
#include "people/avatar/spawn/AvatarInfo.h"

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/relay/Client.h"

namespace atrium::avatar {

using model::remote_call::kPlayerName;

void AvatarInfo::OnCreate() {
    _view = Require<relay::View>();
    _view->Bind(kPlayerName, this, &AvatarInfo::_updatePlayerName);
    _avatarInfoPanel = GetNode().GetInChildren<PlayerHighlighter>();
}

void AvatarInfo::OnStart() {
    if (!_avatarInfoPanel) return;
    if (_isOwn()) {
        session::SessionManager::Current().OnUserInfoUpdated.Add(this, &AvatarInfo::_onUserInfoUpdated);
        return _avatarInfoPanel->UpdateName(_ownName());
    }
    // A tag that already has text keeps it, so a name that came by call before the start is not
    // replaced by the relay's.
    if (!_view->IsNetworked() || !_view->Owner() || !_avatarInfoPanel->playerName->text.empty()) return;
    const relay::Player& owner = *_view->Owner();
    // Used only when the relay has no name for the owner, and only if the property holds text.
    const Value fallback = owner.Property(model::player_key::kOwnerName);
    _avatarInfoPanel->UpdateName(owner.Name().empty() && fallback.Is(Value::Kind::Text) ? fallback.AsText()
                                                                                        : owner.Name());
}

// The avatar's level of detail culls it; the tag goes with it.
void AvatarInfo::OnEnable() {
    if (const auto controller = Get<AvatarLodController>())
        controller->RegisterBodyPart(Ref<rendering::ILodTarget>(this));
}

void AvatarInfo::OnDisable() {
    if (const auto controller = Get<AvatarLodController>())
        controller->UnregisterBodyPart(Ref<rendering::ILodTarget>(this));
}

void AvatarInfo::SetLod(bool visible, int) {
    if (_avatarInfoPanel) _avatarInfoPanel->Toggle(visible);
}

bool AvatarInfo::_isOwn() const {
    const Ref<Avatar> avatar = Get<Avatar>();
    return avatar && avatar->AvatarType == AvatarTypeEnum::Local;
}

std::string AvatarInfo::_ownName() const {
    const auto& user = session::SessionManager::Current().UserObject;
    const std::string& nick = relay::Client::Current().Me().Name();
    return (user && user->name.empty()) || nick.empty() ? session::LoginState::Current().AvatarFallbackID : nick;
}

// Needs no test of the panel, because OnStart subscribes only when there is one. An empty name
// leaves the tag as it is.
void AvatarInfo::_onUserInfoUpdated(const model::UserObject& user) {
    if (!user.name.empty()) _avatarInfoPanel->UpdateName(user.name);
}

void AvatarInfo::SendName(relay::Address to) {
    _avatarName = _ownName();
    if (_avatarInfoPanel) _avatarInfoPanel->UpdateName(_avatarName);
    if (App::Current().Options().isDebugBuild) {
        Log::Info("send avatar values {}", _avatarName);
        Log::Info("Send avater info - viewId:{} name:{} target:{}", _view->Id(), _avatarName,
                  to.actor ? std::to_string(*to.actor) : std::string("others"));
    }
    // The view's id travels with the name, so that the receiver can match it to its own copy. Ids
    // of 1 or lower send nothing, though the local tag has been updated by then.
    if (!_avatarName.empty() && _view->Id() > 1) _view->Call(to, kPlayerName, _view->Id(), _avatarName);
}

void AvatarInfo::_updatePlayerName(int viewId, std::string name, const relay::MessageInfo& info) {
    if (_view->AmOwner()) return;
    // Only the owner of this view may name it: both the id and the sending actor must match, or
    // the tag stays unchanged.
    if (viewId != _view->Id() || info.senderActor != _view->OwnerActor()) {
        if (App::Current().Options().isDebugBuild) Log::Info("---- UpdateAvatar from Remote. ID not found: {}", viewId);
        return;
    }
    if (!_avatarInfoPanel) return;
    if (App::Current().Options().isDebugBuild) Log::Info("id:{} avatarName:{}", viewId, name);
    _avatarInfoPanel->UpdateName(std::move(name));
    GetNode().name = fmt::format("RemoteAvatar-{}", info.senderActor);
}

}  // namespace atrium::avatar
