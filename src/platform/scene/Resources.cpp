/*
 * Keeps the app's registry of resources, by type and lower-case path, and of component types.
 * Adding stores just the makers; the first load runs one and keeps the result in the same entry,
 * which later loads hand out. The asynchronous load gives up the main thread in between, so it
 * looks its entry up again before storing anything. Templates go through the same store as other
 * resources.
 */
#include "platform/scene/Resources.h"

#include <map>
#include <typeindex>

#include "platform/base/Text.h"
#include "platform/scene/Component.h"

namespace atrium::scene {
namespace {

struct Registry {
    struct Resource {
        detail::ResourceMaker make;
        detail::WorkerMaker onWorker;
        std::shared_ptr<void> made;
    };

    std::map<std::type_index, std::map<std::string, Resource>> resources;  // by their paths in lower case
    std::map<std::string, Component& (*)(Node&), std::less<>> adders;
    std::map<std::type_index, std::string> componentNames;
};

}  // namespace

void detail::AddResource(const std::type_info& type, std::string path, ResourceMaker make, WorkerMaker onWorker) {
    // Assigning a whole new entry also clears `made`, so the next load after a replacement runs
    // the new maker.
    Slot<Registry>().resources[type][ToLower(path)] = {std::move(make), std::move(onWorker)};
}

std::shared_ptr<void> detail::LoadResource(const std::type_info& type, std::string_view path) {
    auto& resources = Slot<Registry>().resources[type];
    auto found = resources.find(ToLower(path));
    if (found == resources.end()) return nullptr;
    auto& [make, onWorker, made] = found->second;
    // A maker that returns null leaves the entry unmade, and runs again at the next load.
    if (!made) made = make();
    return made;
}

Task<std::shared_ptr<void>> detail::LoadResourceAsync(std::type_index type, std::string path) {
    path = ToLower(path);
    WorkerMaker maker;
    {
        auto& resources = Slot<Registry>().resources[type];
        auto found = resources.find(path);
        if (found == resources.end()) co_return nullptr;
        if (found->second.made || !found->second.onWorker.work) {
            if (!found->second.made) found->second.made = found->second.make();
            co_return found->second.made;
        }
        // Copied out, because the registry can change during the wait and leave a reference into
        // it dangling.
        maker = found->second.onWorker;
    }
    const std::shared_ptr<void> part = co_await OnWorker(maker.work);
    std::shared_ptr<void> made = maker.finish(part);
    // Whoever finished first keeps theirs, so that all hold the same object.
    auto& resources = Slot<Registry>().resources[type];
    auto found = resources.find(path);
    if (found == resources.end()) co_return made;
    if (!found->second.made) found->second.made = std::move(made);
    co_return found->second.made;
}

std::vector<std::string> detail::ResourcePaths(const std::type_info& type, std::string_view folder) {
    std::string prefix = ToLower(folder);
    // The slash keeps the folder "ui" from matching a path such as "uikit/button".
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    std::vector<std::string> paths;
    for (const auto& [path, resource] : Slot<Registry>().resources[type]) {
        if (path.starts_with(prefix)) paths.push_back(path);
    }
    return paths;
}

void RegisterTemplate(std::string path, Builder build) {
    RegisterResource<Template>(path,
                               [made = Template{path, std::move(build)}] { return std::make_shared<Template>(made); });
}

Template FindTemplate(std::string_view path) {
    std::shared_ptr<Template> found = LoadResource<Template>(path);
    return found ? *found : Template{std::string(path)};
}

void detail::AddComponentType(std::string name, const std::type_info& type, Component& (*add)(Node&)) {
    // A type registered under two names can be made by either, but `RegisteredName` gives the
    // later one.
    Slot<Registry>().adders[name] = add;
    Slot<Registry>().componentNames[type] = std::move(name);
}

Ref<Component> AddComponentByName(Node& node, std::string_view name) {
    auto& adders = Slot<Registry>().adders;
    auto found = adders.find(name);
    return found == adders.end() ? nullptr : &found->second(node);
}

std::string RegisteredName(const Component& component) {
    auto& names = Slot<Registry>().componentNames;
    auto found = names.find(typeid(component));
    return found == names.end() ? "" : found->second;
}

}  // namespace atrium::scene
