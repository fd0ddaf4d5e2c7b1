/*
 * Gives a tool its identity and spreads it from the master to the other clients. On creation a
 * networked tool reads the identity from its spawn data, unless that has a layout of its own, and
 * meets the spawner named there. On start the master registers the tool, which settles its id, and
 * sends the result out; for spawned tools it does so again to each newcomer.
 */
#include "world/room/tools/ToolInstance.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "world/room/tools/IToolConfig.h"
#include "world/room/tools/ToolRegistry.h"

namespace atrium::room {

namespace {

// Places in a tool's spawn data.
constexpr size_t kIdentity = 4, kSource = 5;
constexpr int kNoSource = -1;

constexpr double kNewcomerDelay = 1;

}  // namespace

std::string ToolInstance::GetConfig() const {
    return ToJson(ToolInstanceObject{toolInstanceId, 0, toolType, creationDate, creator, owner}, Dialect::Plain);
}

void ToolInstance::SetConfig(const std::string& json) {
    // The first identity with an id wins, so the master's call changes nothing on a client that
    // already took one from the spawn data.
    if (HasId() || IsBlank(json)) return;
    ToolInstanceObject identity;
    try {
        // Parsed into a local first, so that malformed JSON leaves the tool's fields as they were.
        identity = FromJson<ToolInstanceObject>(json, Dialect::Plain);
    } catch (const ValueError& error) {
        Log::Error("Tool instance error {}", error.what());
        return;
    }
    toolInstanceId = identity.tid;
    toolType = identity.tt;
    creationDate = identity.cdt;
    creator = identity.ct;
    owner = identity.own;
    // An identity without an id leaves that to the master: each client would make up another.
    if (HasId()) Register();
}

void ToolInstance::_registerToolInstance() {
    // The registry may change the id, so the name comes after it. BaseName drops an older suffix:
    // "Cube || 42" with the new id 57 becomes "Cube || 57".
    ToolRegistry::RegisterToolInstance(*this);
    std::string& name = GetNode().name;
    const std::string id = std::to_string(toolInstanceId);
    if (!Contains(name, id)) name = std::string(BaseName(name)) + std::string(kIdSeparator) + id;
}

void ToolInstance::OnCreate() {
    GetNode().name = Replace(GetNode().name, "(Clone)", "");
    Ref<relay::View> view = Get<relay::View>();
    if (!view) return;
    view->Bind(model::remote_call::kToolIdentity, this, &ToolInstance::_syncToolInstanceData);
    if (_sharesIdentity() && !Get<IOwnSpawnDataLayout>()) _readSpawnData(view->SpawnData());
}

void ToolInstance::OnStart() {
    if (relay::Client::Current().IsMaster()) {
        Register();
        _sendIdentity(relay::Target::Others, NextFrame());
    } else if (!_wasSpawned() && HasId()) {
        // A tool without spawn data may bring its id along; a spawned one registers through
        // SetConfig.
        Register();
    }
}

void ToolInstance::OnDestroy() {
    ToolRegistry::UnregisterToolInstance(*this);
}

void ToolInstance::OnPlayerEnteredRoom(relay::Player& player) {
    if (relay::Client::Current().IsMaster() && _wasSpawned()) _sendIdentity(player, Seconds(kNewcomerDelay));
}

bool ToolInstance::_wasSpawned() const {
    Ref<relay::View> view = Get<relay::View>();
    return view && !view->SpawnData().empty();
}

bool ToolInstance::_sharesIdentity() const {
    return Get<relay::View>() && (!Get<IToolSpawnedTarget>() || Get<IToolConfig>());
}

void ToolInstance::_readSpawnData(const Value::Array& data) {
    // The identity goes first, so that the target's SetTool gets a tool that already has it. Five
    // entries hold an identity but no source.
    if (data.size() > kIdentity && data[kIdentity].Is(Value::Kind::Text)) SetConfig(data[kIdentity].AsText());
    if (data.size() > kSource && data[kSource].Is(Value::Kind::Int32)) _introduceTo(data[kSource].AsInt32());
}

void ToolInstance::_introduceTo(int sourceId) {
    if (sourceId == kNoSource) return;
    Ref<scene::Node> source = ToolRegistry::FindToolInstance(sourceId);
    // An id that no tool answers to is tried as a view's.
    if (Ref<relay::View> view = source ? nullptr : relay::View::Find(sourceId)) source = view->GetNode();
    if (Ref<IToolSpawnedTarget> target = source ? source->GetInChildren<IToolSpawnedTarget>() : nullptr) {
        target->SetTool(*this);
    }
}

Task<> ToolInstance::_sendIdentity(relay::Address to, Wait delay) {
    if (!_sharesIdentity()) co_return;
    co_await delay;
    // Built after the wait, so it carries the id that the tool has by then.
    GetView()->Call(to, model::remote_call::kToolIdentity, GetConfig());
}

void ToolInstance::_syncToolInstanceData(std::string json, relay::MessageInfo info) {
    if (info.sender && info.sender->IsMaster()) SetConfig(json);
}

}  // namespace atrium::room
