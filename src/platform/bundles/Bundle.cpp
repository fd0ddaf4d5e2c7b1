/*
 * Turns a packed file into templates, scenes and assets that the app can use. `Decode` unpacks the
 * archive, checks the node trees and decodes meshes, textures and sounds without touching the list
 * of open bundles; `Open` then adds the result to that list, which owns the bundles. Trees are
 * built later, when a template or scene is loaded, by a reader that relies on the checks made in
 * `Decode`. Materials are made at the first link to them and kept beside the decoded assets.
 * Closing a bundle takes it off the list and so destroys it.
 */
#include "platform/bundles/Bundle.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/base/Jobs.h"
#include "platform/base/Json.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Resources.h"

namespace atrium::bundles {

using namespace graphics;
using scene::Node;

namespace {

constexpr int kMaxDepth = 256, kLayerCount = 32;

struct OpenBundles {
    std::vector<std::unique_ptr<Bundle>> list;
};

const Bytes& FileAt(const Files& files, const std::string& path) {
    auto found = files.find(path);
    if (found == files.end()) throw FormatError("The bundle lacks " + path);
    return found->second;
}

// `TreeReader` looks up parents by index without a check of its own, so a tree must pass here
// first. It needs one root, at the front, and each other node after its parent.
void Check(const records::Tree& tree) {
    if (tree.nodes.empty()) throw FormatError(tree.path + " has no nodes");
    std::vector<int> depths;
    for (const records::Node& node : tree.nodes) {
        // A parent of -1 becomes a huge number and counts as none, which only the first node may
        // have. The third node, at index 2, may name 0 or 1; naming 2 or more throws.
        bool hasParent = size_t(node.parent) < depths.size();
        if (!hasParent && !depths.empty()) throw FormatError(tree.path + ": a node comes before its parent");
        depths.push_back(hasParent ? depths[node.parent] + 1 : 0);
        if (depths.back() > kMaxDepth) throw FormatError(tree.path + " is nested too deeply");
        // The cast makes negative layers huge, so one comparison limits them to 0 to 31.
        if (unsigned(node.layer) >= kLayerCount) throw FormatError(tree.path + " names a layer that doesn't exist");
    }
}

// A model file may hold several parts; the first one with a mesh is taken and the others are
// dropped.
std::shared_ptr<Mesh> DecodeMesh(const std::string& path, ByteView file) {
    for (const Model::Part& part : ImportModel(path, file).parts) {
        if (part.mesh) return part.mesh;
    }
    throw FormatError(path + " holds no mesh");
}

std::shared_ptr<Texture> DecodeCube(const records::Texture& record, ByteView file) {
    Image image = Image::Decode(file);
    // The faces are stacked in one column, so an image 64 wide must be 384 high.
    if (image.height != image.width * 6) throw FormatError("A cube texture is not six square faces");
    auto texture =
        std::make_shared<Texture>(TextureLayout{.width = image.width,
                                                .height = image.width,
                                                .format = record.linear ? PixelFormat::Linear : PixelFormat::Srgb,
                                                .mipmaps = record.mipmaps,
                                                .shape = TextureShape::Cube});
    std::ranges::copy(image.pixels, texture->EditPixels().begin());
    return texture;
}

std::shared_ptr<Texture> DecodeTexture(const records::Texture& record, ByteView file) {
    auto texture = record.cube ? DecodeCube(record, file)
                               : std::make_shared<Texture>(Image::Decode(file), record.mipmaps,
                                                           record.linear ? PixelFormat::Linear : PixelFormat::Srgb);
    // Numbers out of range are moved to the nearest valid one instead of failing the bundle.
    texture->wrap = Wrap(std::clamp(record.wrap, 0, int(Wrap::Mirror)));
    texture->filter = Filter(std::clamp(record.filter, 0, int(Filter::Trilinear)));
    return texture;
}

// The result points into the vector, so it holds only while that vector stays unchanged.
const records::Tree* FindTree(const std::vector<records::Tree>& trees, std::string_view path) {
    auto found = std::ranges::find(trees, path, &records::Tree::path);
    return found == trees.end() ? nullptr : &*found;
}

std::vector<std::string> PathsOf(const std::vector<records::Tree>& trees) {
    std::vector<std::string> paths;
    for (const records::Tree& tree : trees) paths.push_back(tree.path);
    return paths;
}

}  // namespace

/// Makes all nodes and components first, so that fields can point at any of them.
class Bundle::TreeReader final : public Links {
public:
    explicit TreeReader(Bundle& bundle) : _bundle(bundle) {}

    // Callable on a temporary only, since the lists filled here belong to a single tree. The first
    // record describes the given root, whose name is left alone; each later one becomes a child of
    // a node made before it.
    void Read(Node& root, const records::Tree& tree) && {
        for (const records::Node& record : tree.nodes)
            _make(_nodes.empty() ? root : _nodes[record.parent]->AddChild(record.name), record);
        for (size_t n = 0; n < _nodes.size(); ++n) {
            // Component lists run parallel to the records, with nulls for unknown types, so that
            // an index means the same in both.
            for (size_t c = 0; c < _components[n].size(); ++c) {
                if (_components[n][c]) _fill(*_components[n][c], tree.nodes[n].components[c]);
            }
        }
    }

    // A link is [node] or [node, component], by index: [2, 0] is the first component of the third
    // node. Negative or too large numbers, and components of unknown type, give null.
    Object* ReadObject(const Value& link) override {
        auto node = size_t(link.At(0).ToInt32());
        if (node >= _nodes.size()) return nullptr;
        if (link.Size() == 1) return _nodes[node].Get();
        auto component = size_t(link.At(1).ToInt32());
        return component < _components[node].size() ? _components[node][component].Get() : nullptr;
    }

    std::shared_ptr<Asset> ReadAsset(const Value& link, const std::type_info&) override {
        return _bundle._asset(link.AsText());
    }

private:
    void _make(Node& node, const records::Node& record) {
        node.tag = record.tag;
        node.SetLayer(record.layer);
        node.SetLocalPose(record.pose);
        node.SetLocalScale(record.scale);
        node.SetActive(record.active);
        _nodes.push_back(node);
        auto& components = _components.emplace_back();
        for (const records::Component& component : record.components) {
            // A null is kept too, or the links to later components of this node would shift by
            // one.
            components.push_back(scene::AddComponentByName(node, component.type));
            if (!components.back()) Log::Warning("Bundle {}: unknown component {}", _bundle.name, component.type);
        }
    }

    void _fill(scene::Component& component, const records::Component& record) {
        component.SetEnabled(record.enabled);
        Fields fields;
        component.ListFields(fields);
        // Caught for each component, so that a bad value in one is logged and the rest of the tree
        // is still filled.
        try {
            fields.Read(record.values, {.links = this});
        } catch (const ValueError& error) {
            Log::Error("Bundle {}: {} of {}: {}", _bundle.name, record.type, component.GetNode().name, error.what());
        }
    }

    Bundle& _bundle;
    std::vector<Ref<Node>> _nodes;
    std::vector<std::vector<Ref<scene::Component>>> _components;
};

// The handler spans the whole function, so errors from the JSON reader or a decoder that derive
// from `std::runtime_error` also reach the caller as `FormatError`, with their message kept.
Bundle::Content Bundle::Decode(ByteView file) try {
    Files files = ReadArchive(file);
    Content content{FromJson<records::Manifest>(AsText(FileAt(files, records::kManifestFile)))};
    const records::Manifest& manifest = content.manifest;
    if (manifest.format != records::kFormat) throw FormatError("The bundle has another format");
    std::ranges::for_each(manifest.templates, Check);
    std::ranges::for_each(manifest.scenes, Check);
    for (const std::string& path : manifest.meshes) {
        // A mesh path that is listed twice is decoded once.
        if (!content.assets.contains(path)) content.assets[path] = DecodeMesh(path, FileAt(files, path));
    }
    for (const auto& [path, record] : manifest.textures)
        content.assets[path] = DecodeTexture(record, FileAt(files, path));
    for (const auto& [path, clipName] : manifest.sounds)
        content.assets[path] = audio::AudioClip::Decode(clipName, FileAt(files, path));
    return content;
} catch (const std::runtime_error& error) {
    throw FormatError(error.what());
}

Bundle& Bundle::Open(Content content) {
    auto& open = Slot<OpenBundles>().list;
    // Compares the packed names, not the public `name`, which may have been changed. Links between
    // bundles go by the packed name, so it must be unique among the open ones.
    for (const auto& other : open) {
        if (other->_content.manifest.name == content.manifest.name)
            throw FormatError("The bundle " + content.manifest.name + " is open already");
    }
    // The constructor is private, which rules out `std::make_unique`.
    return *open.emplace_back(new Bundle(std::move(content)));
}

Task<Ref<Bundle>> Bundle::OpenFile(Path file, CancelToken token) {
    // A file that can't be read becomes empty bytes, which `ReadArchive` refuses, so it ends in a
    // `FormatError` as well.
    Content content = co_await OnWorker([file] { return Decode(ReadFile(file).value_or(Bytes())); });
    token.ThrowIfCancelled();
    co_return Open(std::move(content));
}

std::vector<Ref<Bundle>> Bundle::All() {
    std::vector<Ref<Bundle>> all;
    for (const auto& bundle : Slot<OpenBundles>().list) all.push_back(*bundle);
    return all;
}

Ref<Bundle> Bundle::Find(std::string_view name) {
    // Goes by the public `name`, which need not be unique; the bundle opened first wins.
    for (const Ref<Bundle>& bundle : All()) {
        if (bundle->name == name) return bundle;
    }
    return {};
}

void Bundle::CloseAll(bool withObjects) {
    // `All` returns a separate list, which matters here because each `Close` erases from the one
    // in the slot.
    for (const Ref<Bundle>& bundle : All()) bundle->Close(withObjects);
}

std::vector<std::string> Bundle::TemplatePaths() const {
    return PathsOf(_content.manifest.templates);
}

std::vector<std::string> Bundle::ScenePaths() const {
    return PathsOf(_content.manifest.scenes);
}

Ref<Node> Bundle::LoadTemplate(std::string_view path) {
    const records::Tree* tree = FindTree(_content.manifest.templates, path);
    if (!tree) return {};
    // The entry is made empty on the first request and filled below. An entry whose reference is
    // empty is built again.
    Ref<Node>& loaded = _templates[tree->path];
    if (!loaded) {
        loaded = scene::Build(tree->nodes.front().name, [&](Node& root) { TreeReader(*this).Read(root, *tree); },
                              {.parent = MakeDormantRoot(tree->path)});
    }
    return loaded;
}

std::shared_ptr<scene::SceneLoad> Bundle::LoadScene(std::string_view path, scene::LoadMode mode) {
    const records::Tree* tree = FindTree(_content.manifest.scenes, path);
    if (!tree) return nullptr;
    // The first load picks a name and registers it; later loads of the same path reuse both. A
    // path "levels/Hall.scene" gives "Hall", or "Hall'" if a scene of that name can be loaded
    // already.
    auto [entry, isNew] = _sceneNames.try_emplace(tree->path, StemOf(path));
    if (isNew) {
        // A download never takes the place of a scene that the app has already.
        while (scene::CanLoadScene(entry->second)) entry->second += "'";
        // The tree lies inside the bundle's content, so it may be read only while the bundle
        // exists. The captured reference is tested for that, and a scene built after closing stays
        // empty.
        scene::RegisterScene(entry->second, [bundle = Ref(this), tree](Node& root) {
            if (bundle) TreeReader(*bundle).Read(root, *tree);
        });
    }
    return scene::LoadScene(entry->second, mode);
}

void Bundle::Close(bool withObjects) {
    for (const auto& [path, sceneName] : _sceneNames) scene::UnregisterScene(sceneName);
    for (const auto& [path, loaded] : _templates) {
        // Destroys the dormant root made for the template, and with it the template below.
        if (withObjects && loaded) loaded->Root().Destroy();
    }
    // This destroys the bundle itself, so it must stay the last statement: no member may be used
    // after it.
    std::erase_if(Slot<OpenBundles>().list, [this](const auto& bundle) { return bundle.get() == this; });
}

// A link with the mark names another bundle before it and a path in that bundle after it. The
// split is at the last mark, so the remaining path has none and the search goes no further than
// that bundle. It must be open at this moment, or the link counts as missing.
std::shared_ptr<Asset> Bundle::_asset(const std::string& link) {
    if (size_t mark = link.rfind(records::kForeignMark); mark != link.npos) {
        for (const auto& other : Slot<OpenBundles>().list) {
            if (other->_content.manifest.name == link.substr(0, mark)) return other->_asset(link.substr(mark + 1));
        }
    } else if (auto decoded = _content.assets.find(link); decoded != _content.assets.end()) {
        return decoded->second;
    } else if (auto found = _content.manifest.materials.find(link); found != _content.manifest.materials.end()) {
        const records::Material& record = found->second;
        // Made once and then found among the assets, so all components that link to it share one
        // material.
        auto material = std::make_shared<Material>(record.shader);
        _content.assets[link] = material;  // before its textures, which could name it
        material->name = record.name;
        material->SetQueue(record.queue);
        for (const std::string& keyword : record.keywords) material->SetKeyword(keyword, true);
        for (const auto& [key, value] : record.floats) material->Set(key, value);
        for (const auto& [key, value] : record.colors) material->Set(key, value);
        for (const auto& [key, value] : record.vectors) material->Set(key, value);
        // Entries that name a material of this bundle are skipped. A missing asset, or one that
        // isn't a texture, sets null.
        for (const auto& [key, texture] : record.textures) {
            if (!_content.manifest.materials.contains(texture))
                material->Set(key, std::dynamic_pointer_cast<Texture>(_asset(texture)));
        }
        return material;
    }
    Log::Warning("Bundle {}: {} is missing", name, link);
    return nullptr;
}

Node& MakeDormantRoot(std::string name) {
    Node& root = Node::Create(std::move(name));
    // Switched off before anything is placed below it, so that trees built there start out under
    // an inactive root.
    root.SetActive(false);
    scene::KeepAcrossLoads(root);
    return root;
}

}  // namespace atrium::bundles
