#include "people/avatar/spawn/AvatarInfo.h"

#include "foundation/model/wire/Vocabulary.h"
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
    if (!_avatarInfoPanel || !_view->IsNetworked() || !_view->Owner()) return;
    // The avatar's level of detail culls it; the tag goes with it.
    if (const auto controller = Get<AvatarLodController>()) controller->OnUpdated.Add(this, &AvatarInfo::_onLodUpdated);
    if (!_avatarInfoPanel->playerName->text.empty()) return;
    const relay::Player& owner = *_view->Owner();
    const Value fallback = owner.Property(model::player_key::kOwnerName);
    _avatarInfoPanel->UpdateName(owner.Name().empty() && fallback.Is(Value::Kind::Text) ? fallback.AsText()
                                                                                        : owner.Name());
}

void AvatarInfo::OnDestroy() {
    if (const auto controller = Get<AvatarLodController>()) controller->OnUpdated.RemoveAll(this);
}

void AvatarInfo::SendName(relay::Address to) {
    const std::string& name = relay::Client::Current().Me().Name();
    if (App::Current().Options().isDebugBuild) {
        Log::Info("send avatar values {}", name);
        Log::Info("Send avater info - viewId:{} name:{} target:{}", _view->Id(), name,
                  to.actor ? std::to_string(*to.actor) : std::string("others"));
    }
    if (!name.empty()) _view->Call(to, kPlayerName, _view->Id(), name);
}

void AvatarInfo::_updatePlayerName(int viewId, std::string name, const relay::MessageInfo& info) {
    if (!_avatarInfoPanel || viewId != _view->Id() || info.senderActor != _view->OwnerActor()) return;
    if (App::Current().Options().isDebugBuild) Log::Info("id:{} avatarName:{}", viewId, name);
    _avatarInfoPanel->UpdateName(std::move(name));
    GetNode().name = fmt::format("RemoteAvatar-{}", info.senderActor);
}

}  // namespace atrium::avatar
