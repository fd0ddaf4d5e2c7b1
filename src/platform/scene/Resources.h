#pragma once

#include <typeindex>
#include <typeinfo>

#include "platform/base/Jobs.h"
#include "platform/scene/Template.h"

// What the app has built in, by name. Modules fill these from their `Register` function; nothing else resolves,
// so a name from a peer can never reach a file.
namespace atrium::scene {

namespace detail {
using ResourceMaker = std::function<std::shared_ptr<void>()>;
/// The part of a making that runs on a worker, and what makes the resource of it on the main thread.
struct WorkerMaker {
    std::function<std::shared_ptr<void>()> work;
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>& part)> finish;
};
void AddResource(const std::type_info& type, std::string path, ResourceMaker make, WorkerMaker onWorker = {});
std::shared_ptr<void> LoadResource(const std::type_info& type, std::string_view path);
Task<std::shared_ptr<void>> LoadResourceAsync(std::type_index type, std::string path);
std::vector<std::string> ResourcePaths(const std::type_info& type, std::string_view folder);
void AddComponentType(std::string name, const std::type_info& type, Component& (*add)(Node&));
}  // namespace detail

/// `make` runs at the first load; the result is kept for the app's life. Registering a path again replaces it.
template <class T>
void RegisterResource(std::string path, std::function<std::shared_ptr<T>()> make) {
    detail::AddResource(typeid(T), std::move(path),
                        [make] { return std::const_pointer_cast<std::remove_const_t<T>>(make()); });
}

/// A resource whose making is mostly `work`, which touches nothing of the app and so runs on a worker for
/// `LoadResourceAsync`; `finish` makes the resource of its result on the main thread. `LoadResource` does both at once.
template <class T, class Part>
void RegisterResourceOnWorker(std::string path, std::function<Part()> work,
                              std::function<std::shared_ptr<T>(Part)> finish) {
    detail::AddResource(typeid(T), std::move(path),
                        [work, finish]() -> std::shared_ptr<void> {
                            return std::const_pointer_cast<std::remove_const_t<T>>(finish(work()));
                        },
                        {[work] { return std::static_pointer_cast<void>(std::make_shared<Part>(work())); },
                         [finish](const std::shared_ptr<void>& part) -> std::shared_ptr<void> {
                             return std::const_pointer_cast<std::remove_const_t<T>>(
                                 finish(std::move(*std::static_pointer_cast<Part>(part))));
                         }});
}

/// By path without extension, in any case; null when there is none of that type.
template <class T>
std::shared_ptr<T> LoadResource(std::string_view path) {
    return std::static_pointer_cast<T>(detail::LoadResource(typeid(T), path));
}

/// As `LoadResource`, but what registered a worker's part makes it without holding up the frame.
template <class T>
Task<std::shared_ptr<T>> LoadResourceAsync(std::string path) {
    co_return std::static_pointer_cast<T>(
        co_await detail::LoadResourceAsync(std::type_index(typeid(T)), std::move(path)));
}

/// All of a type at any depth below a folder ("" for all), in the order of their paths.
template <class T>
std::vector<std::shared_ptr<T>> LoadResources(std::string_view folder) {
    std::vector<std::shared_ptr<T>> all;
    for (const std::string& path : detail::ResourcePaths(typeid(T), folder)) all.push_back(LoadResource<T>(path));
    return all;
}

/// Its instances are named after the last part of the path.
void RegisterTemplate(std::string path, Builder build);
/// Empty when there is none.
Template FindTemplate(std::string_view path);

/// Lets bundles make a component by name.
template <class T>
void RegisterComponent(std::string name) {
    detail::AddComponentType(std::move(name), typeid(T), [](Node& node) -> Component& { return node.Add<T>(); });
}
/// Empty for an unknown name.
Ref<Component> AddComponentByName(Node& node, std::string_view name);
/// Empty for a type that was not registered.
std::string RegisteredName(const Component& component);

}  // namespace atrium::scene
