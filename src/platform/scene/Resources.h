#pragma once

#include <typeinfo>

#include "platform/scene/Template.h"

// What the app has built in, by name. Modules fill these from their `Register` function; nothing else resolves,
// so a name from a peer can never reach a file.
namespace atrium::scene {

namespace detail {
using ResourceMaker = std::function<std::shared_ptr<void>()>;
void AddResource(const std::type_info& type, std::string path, ResourceMaker make);
std::shared_ptr<void> LoadResource(const std::type_info& type, std::string_view path);
std::vector<std::string> ResourcePaths(const std::type_info& type, std::string_view folder);
void AddComponentType(std::string name, const std::type_info& type, Component& (*add)(Node&));
}  // namespace detail

/// `make` runs at the first load; the result is kept for the app's life. Registering a path again replaces it.
template <class T>
void RegisterResource(std::string path, std::function<std::shared_ptr<T>()> make) {
    detail::AddResource(typeid(T), std::move(path),
                        [make] { return std::const_pointer_cast<std::remove_const_t<T>>(make()); });
}

/// By path without extension, in any case; null when there is none of that type.
template <class T>
std::shared_ptr<T> LoadResource(std::string_view path) {
    return std::static_pointer_cast<T>(detail::LoadResource(typeid(T), path));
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
