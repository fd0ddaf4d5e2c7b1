#include "people/editor/app/AvatarEditorLoader.h"

#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

/// The loads under way, so that a second request for one waits for it instead of loading it twice.
struct Loading {
    std::map<std::string, std::shared_ptr<scene::SceneLoad>> loads;
};

}  // namespace

void LoadEditorScene(const std::string& name) {
    if (scene::FindScene(name)) return;
    auto& loads = Slot<Loading>().loads;
    if (const auto running = loads.find(name); running != loads.end() && running->second->done.IsRunning()) return;
    auto load = scene::LoadScene(name, scene::LoadMode::Additive);
    load->allowActivation = true;
    loads[name] = std::move(load);
}

void AvatarEditorLoader::OnStart() {
    if (relay::Client::Current().InRoom()) return;
    for (const std::string& name : scenes) LoadEditorScene(name);
}

void AvatarEditorLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(scenes);
}

}  // namespace atrium::editor
