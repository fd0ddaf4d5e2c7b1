#pragma once

#include "platform/bundles/Archive.h"
#include "platform/bundles/Records.h"
#include "platform/scene/Template.h"

namespace atrium::graphics {
class Material;
}

namespace atrium::bundles {

/// Writes node trees, and the meshes, materials and flat textures they use, into a bundle.
class Packer final : private Links {
public:
    /// What `dependency` has packed is named, not packed again.
    explicit Packer(std::string name, const Packer* dependency = nullptr);

    /// The tree is built but never woken. Components that aren't registered by name are left out.
    void AddTemplate(std::string path, const scene::Builder& build);
    /// The root's children become the scene's roots.
    void AddScene(std::string path, const scene::Builder& build);
    void AddAsset(const std::shared_ptr<const Asset>& asset) { WriteAsset(asset); }
    void AddData(std::string key, Value value) { _manifest.data.EditMap()[key] = std::move(value); }

    Bytes Write() const;

private:
    records::Tree _record(std::string path, const scene::Builder& build);
    records::Material _record(const graphics::Material& material);
    Value WriteObject(const Object& object) override;
    Value WriteAsset(const std::shared_ptr<const Asset>& asset) override;

    const Packer* _dependency;
    records::Manifest _manifest;
    Files _files;
    std::map<std::shared_ptr<const Asset>, std::string> _paths;
    /// Of the tree being written.
    std::map<const Object*, Value> _links;
};

}  // namespace atrium::bundles
