#include "tools/display/config/ToolDisplay.h"

#include "platform/base/App.h"
#include "platform/base/Wait.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/display/facade/DisplayFacade.h"

namespace atrium::display {

namespace {
/// The tool's own configuration in a spawned tool's data.
constexpr size_t kToolConfigElement = 2, kSpawnedConfigElement = 3;
}  // namespace

void ToolDisplay::OnCreate() {
    if (!displayFacade) displayFacade = Get<DisplayFacade>();
}

void ToolDisplay::OnStart() {
    Run(_parseSpawnData());
}

Task<> ToolDisplay::_parseSpawnData() {
    co_await NextFrame();
    const Ref<relay::View> view = Get<relay::View>();
    if (!view) co_return;
    const Value::Array& data = view->SpawnData();
    // Spawned into the room, its data is the spawn record's: the sender, whether it is grabbed and the hand, then its
    // array. A slot's screen has the slot's id second.
    const bool spawned = data.size() > kSpawnedConfigElement && data[1].Is(Value::Kind::Bool);
    if (spawned && !Get<RoomDisplay>()) GetNode().Add<RoomDisplay>();
    if (relay::Client::Current().IsMaster() && data.size() > kToolConfigElement) ParseInstantiationData(data);
}

void ToolDisplay::ParseInstantiationData(const Value::Array& instantiationData) {
    if (displayFacade) return displayFacade->ParseInstantiationData(instantiationData);
    if (instantiationData.size() > kToolConfigElement && instantiationData[kToolConfigElement].Is(Value::Kind::Array) &&
        App::Current().Options().isDebugBuild) {
        Log::Info("Load display with config");
    }
}

Value ToolDisplay::GetConfig() const {
    return displayFacade ? displayFacade->GetConfig() : Value();
}

}  // namespace atrium::display
