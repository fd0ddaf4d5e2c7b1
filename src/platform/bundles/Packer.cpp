/*
 * Collects node trees, assets and loose data into a manifest and a set of files, and writes both
 * as one archive. A tree is built for a moment, its nodes and components are numbered, and their
 * fields are written with the packer as their Links: WriteObject answers for objects of the tree,
 * WriteAsset for assets. An asset is packed when it is first met and found by its path from then
 * on, whichever tree asks.
 */
#include "platform/bundles/Packer.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Json.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Resources.h"

namespace atrium::bundles {

using namespace graphics;
using scene::Node;

namespace {

// Both the numbering and the writing in _record go through this. If they left out different
// components, the second number of a link would point at the wrong one.
std::vector<scene::Component*> NamedComponents(const Node& node) {
    std::vector<scene::Component*> components = node.Components();
    std::erase_if(components, [](auto* component) { return scene::RegisteredName(*component).empty(); });
    return components;
}

// Relies on the order of PixelFormat: formats up to Linear pass. WriteAsset gives a null link for
// a texture that fails here.
bool FitsAPicture(const Texture& texture) {
    const TextureLayout& layout = texture.Layout();
    return layout.shape != TextureShape::Array && layout.format <= PixelFormat::Linear && !texture.Pixels().empty();
}

/// A cube's faces lie one after the other in memory, as the rows of one tall picture do.
Image PictureOf(const Texture& texture) {
    if (texture.Layout().shape != TextureShape::Cube) return texture.ToImage();
    const ByteView pixels = texture.Pixels();
    // 24 is six faces of four bytes a pixel. Faces of 2 by 2 give a picture 2 wide and 12 high
    // from the first 96 bytes; whatever follows them is left out.
    return {texture.Width(), texture.Height() * 6,
            Bytes(pixels.begin(), pixels.begin() + texture.Width() * texture.Height() * 24)};
}

}  // namespace

// The dependency is kept as a pointer and asked at each asset, so it must outlive the adding and
// have packed its own assets before.
Packer::Packer(std::string name, const Packer* dependency)
    : _dependency(dependency), _manifest{.format = records::kFormat, .name = std::move(name)} {}

void Packer::AddTemplate(std::string path, const scene::Builder& build) {
    _manifest.templates.push_back(_record(std::move(path), build));
}

void Packer::AddScene(std::string path, const scene::Builder& build) {
    _manifest.scenes.push_back(_record(std::move(path), build));
}

Bytes Packer::Write() const {
    Files files = _files;
    files[records::kManifestFile] = ToBytes(ToJson(_manifest));
    return WriteArchive(files);
}

records::Tree Packer::_record(std::string path, const scene::Builder& build) {
    Node& holder = MakeDormantRoot(path);
    std::vector<Ref<Node>> nodes = scene::Build(StemOf(path), build, {.parent = holder}).Tree();
    // Links are keyed by address, and those of the last tree's destroyed objects may be in use
    // again.
    _links.clear();
    // All numbers are given before any field is written, so a field can refer to a later node. A
    // node's link is [n] and a component's [n, c]: the root's second named component is [0, 1].
    for (int n = 0; const Ref<Node>& node : nodes) {
        for (int c = 0; scene::Component * component : NamedComponents(*node)) _links[component] = Value::Array{n, c++};
        _links[node.Get()] = Value::Array{n++};
    }

    records::Tree tree{std::move(path)};
    for (const Ref<Node>& node : nodes) {
        // The root hangs under the holder, which has no link, so its parent is written as 0. For
        // the others it is the first number of the parent's link.
        records::Node record{.name = node->name,
                             .tag = node->tag,
                             .parent = tree.nodes.empty() ? 0 : _links[node->Parent().Get()].At(0).AsInt32(),
                             .layer = node->Layer(),
                             .active = node->IsActiveSelf(),
                             .pose = node->LocalPose(),
                             .scale = node->LocalScale()};
        for (scene::Component* component : NamedComponents(*node)) {
            Fields fields;
            component->ListFields(fields);
            record.components.push_back(
                {scene::RegisteredName(*component), component->IsEnabled(), fields.Write({.links = this})});
        }
        tree.nodes.push_back(std::move(record));
    }
    // The tree has to live until here, as the fields are read from its components.
    holder.DestroyNow();
    return tree;
}

records::Material Packer::_record(const Material& material) {
    records::Material record{material.name, material.GetShader().name, material.Queue(), material.Keywords()};
    for (const auto& [name, value, key] : material.Entries()) {
        if (auto* number = std::get_if<float>(&value)) record.floats[name] = *number;
        if (auto* color = std::get_if<Color>(&value)) record.colors[name] = *color;
        if (auto* vector = std::get_if<Vec4>(&value)) record.vectors[name] = *vector;
        // An empty texture, or one that can't be packed, leaves no entry in the record.
        if (auto* texture = std::get_if<std::shared_ptr<Texture>>(&value); texture && *texture) {
            if (Value link = WriteAsset(*texture); !link.IsNull()) record.textures[name] = link.AsText();
        }
    }
    return record;
}

// Null for an object outside the tree, and for a component that NamedComponents leaves out.
Value Packer::WriteObject(const Object& object) {
    auto found = _links.find(&object);
    return found == _links.end() ? Value() : found->second;
}

Value Packer::WriteAsset(const std::shared_ptr<const Asset>& asset) {
    // A mesh that the dependency "base" packed first becomes "base#meshes/0.glb". Only the
    // dependency's own paths are searched, not those of its dependency in turn.
    if (_dependency && _dependency->_paths.contains(asset))
        return _dependency->_manifest.name + records::kForeignMark + _dependency->_paths.at(asset);
    if (_paths.contains(asset)) return _paths[asset];

    std::string path;
    if (auto mesh = std::dynamic_pointer_cast<const Mesh>(asset); mesh && !mesh->indices.empty()) {
        path = fmt::format("meshes/{}.glb", _manifest.meshes.size());
        _files[path] = WriteGlb({.parts = {{.mesh = std::const_pointer_cast<Mesh>(mesh)}}});
        _manifest.meshes.push_back(path);
    } else if (auto* texture = dynamic_cast<const Texture*>(asset.get()); texture && FitsAPicture(*texture)) {
        path = fmt::format("textures/{}.png", _manifest.textures.size());
        _files[path] = PictureOf(*texture).EncodePng();
        _manifest.textures[path] = {texture->Layout().format == PixelFormat::Linear, texture->Layout().mipmaps,
                                    int(texture->wrap), int(texture->filter),
                                    texture->Layout().shape == TextureShape::Cube};
    } else if (auto* clip = dynamic_cast<const audio::AudioClip*>(asset.get()); clip && !clip->IsStream()) {
        path = fmt::format("sounds/{}.wav", _manifest.sounds.size());
        _files[path] = clip->ToWav();
        _manifest.sounds[path] = clip->name;
    } else if (auto* material = dynamic_cast<const Material*>(asset.get())) {
        path = fmt::format("materials/{}", _manifest.materials.size());
        // Recording a material calls WriteAsset again for its textures. They are counted apart
        // from materials, so the number in this path stays free meanwhile.
        _manifest.materials[path] = _record(*material);
    } else {
        // A null asset, a mesh without indices and a streamed clip end here too. Nothing is
        // remembered for them, and AddAsset drops the null without a word.
        return {};
    }
    return _paths[asset] = path;
}

}  // namespace atrium::bundles
